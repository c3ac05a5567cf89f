#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

std::string Describe(const CliOptions& o) {
  std::string text;
  for (const LogFile& log : o.logs) {
    text += (log.by_content ? "?:" : log.kind == LogKind::kKiss ? "K:" : "S:") + log.path + " ";
  }
  if (o.write_csv) text += "csv ";
  if (o.tlm_record) text += "tlm" + std::to_string(*o.tlm_record) + " ";
  if (o.write_mag) text += "mag ";
  if (o.decimal_separator) text += std::string("decimal") + *o.decimal_separator + " ";
  for (const std::string& file : o.continuum_files) text += "cont:" + file + " ";
  if (o.help) text += "help ";
  if (o.version) text += "version ";
  return text;
}

TEST(CliOptions, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // logs (K: KISS, S: server log, ?: by what they hold) in the order read, then the options
    const char* parsed;
  };
  const Case cases[] = {
      {{"pass.kss"}, "?:pass.kss "},
      {{"a.KSS", "b.log", "c.txt", "d.kss.log"}, "?:a.KSS ?:b.log ?:c.txt ?:d.kss.log "},
      {{"--kiss", "x.log", "y.kss", "--serverlog", "z.kss"}, "K:x.log ?:y.kss S:z.kss "},
      {{"--kiss=x.log", "--serverlog=y.kss"}, "K:x.log S:y.kss "},
      {{"--csv", "--mag", "--tlm", "12", "pass.kss"}, "?:pass.kss csv tlm12 mag "},
      {{"pass.kss", "--tlm=3", "--decimal", ",", "b.log", "--csv"}, "?:pass.kss ?:b.log csv tlm3 decimal, "},
      {{"--decimal=.", "p.log"}, "?:p.log decimal. "},
      {{"--tlm", "10000", "p.log"}, "?:p.log tlm10000 "},
      {{"--", "--csv", "-h"}, "?:--csv ?:-h "},
      {{"--help"}, "help "},
      {{"--continuum", "a.csv", "--continuum=b.csv"}, "cont:a.csv cont:b.csv "},
      {{"p.log", "--continuum", "a.csv"}, "?:p.log cont:a.csv "},
      {{"-h", "--csv"}, "csv help "},
      {{"--version"}, "version "},
      {{"--version", "pass.kss"}, "?:pass.kss version "},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.error, "") << c.parsed;
    EXPECT_EQ(Describe(parsed.options), c.parsed);
  }
}

TEST(CliOptions, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "no LOG given"},
      {{"--csv"}, "no LOG given"},
      {{"--bogus", "a.kss"}, "unknown option --bogus"},
      {{"-x", "a.kss"}, "unknown option -x"},
      {{"a.kss", "--CSV"}, "unknown option --CSV"},
      {{"--csv=yes", "a.kss"}, "--csv takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--kiss"}, "--kiss needs a FILE"},
      {{"--continuum"}, "--continuum needs a FILE"},
      {{"--serverlog="}, "--serverlog needs a FILE"},
      {{"a.kss", "--tlm"}, "--tlm needs a record number N"},
      {{"--tlm", "0", "a.kss"}, "--tlm: '0' is not a record number from 1 to 10000"},
      {{"--tlm", "10001", "a.kss"}, "--tlm: '10001' is not a record number from 1 to 10000"},
      {{"--tlm", "12x", "a.kss"}, "--tlm: '12x' is not a record number from 1 to 10000"},
      {{"--tlm", "-3", "a.kss"}, "--tlm: '-3' is not a record number from 1 to 10000"},
      {{"--tlm", "1", "--tlm", "2", "a.kss"}, "--tlm given twice"},
      {{"--decimal", ";", "a.kss"}, "--decimal: ';' is not one punctuation character other than ; + -"},
      {{"--decimal", "5", "a.kss"}, "--decimal: '5' is not one punctuation character other than ; + -"},
      {{"--decimal", ",,", "a.kss"}, "--decimal: ',,' is not one punctuation character other than ; + -"},
      {{"--decimal", "", "a.kss"}, "--decimal: '' is not one punctuation character other than ; + -"},
      {{"a.kss", "--decimal"}, "--decimal needs a character"},
      {{"--decimal", ".", "--decimal", ",", "a.kss"}, "--decimal given twice"},
      {{"--station", "QZ9XQ\n2015-01-01", "a.kss"},
       "--station: a station name may hold no control character"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.error;
}

}  // namespace
}  // namespace vorsta
