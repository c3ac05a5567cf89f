// vorsta-decode --limits and --alarms: the options, and the built program on the sample pass and on
// a pass with a low battery planted by the beacon encoder, in a home of its own so that no user's
// limits file is read unless the test puts one there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "support/beacon_encoder.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(LimitsOptions, LimitsTakesAYamlFileOrNone) {
  // One command line with the limits file, alarm list and first log it must produce.
  struct Case {
    std::vector<std::string> args;
    const char* limits_path;  // "-" for none
    const char* alarms_path;
    const char* first_log;
  };
  const Case cases[] = {
      {{"--limits", "pass.kss"}, "-", "", "pass.kss"},
      {{"--limits", "mine.yaml", "pass.kss"}, "mine.yaml", "", "pass.kss"},
      {{"pass.kss", "--limits", "mine.yml"}, "mine.yml", "", "pass.kss"},
      {{"--limits=mine.conf", "pass.kss"}, "mine.conf", "", "pass.kss"},
      {{"--alarms", "alarms.csv", "pass.kss"}, "-", "alarms.csv", "pass.kss"},
      {{"--alarms=a.csv", "--limits", "m.yaml", "p.log"}, "m.yaml", "a.csv", "p.log"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.error, "") << c.args[0];
    EXPECT_TRUE(parsed.options.check_limits);
    // A missing limits path is shown as "-" so that nullopt can be compared with a string.
    EXPECT_EQ(parsed.options.limits_path.value_or("-"), c.limits_path);
    EXPECT_EQ(parsed.options.alarms_path, c.alarms_path);
    ASSERT_EQ(parsed.options.logs.size(), 1u);
    EXPECT_EQ(parsed.options.logs[0].path, c.first_log);
  }
  EXPECT_FALSE(ParseCommandLine({"pass.kss"}).options.check_limits);
  // "--limits" without a file still counts as given, so a second one is refused as given twice.
  EXPECT_EQ(ParseCommandLine({"--limits", "--limits", "p.kss"}).error, "--limits given twice");
  EXPECT_EQ(ParseCommandLine({"--limits=", "p.kss"}).error, "--limits= needs a FILE");
  EXPECT_EQ(ParseCommandLine({"p.kss", "--alarms"}).error, "--alarms needs a FILE");
  EXPECT_EQ(ParseCommandLine({"--alarms=a", "--alarms=b", "p.kss"}).error, "--alarms given twice");
}

struct RunResult {
  // Stays -1 when std::system fails or the shell did not exit normally.
  int exit_status = -1;
  std::string err;
};

// Runs vorsta-decode in the folder with HOME and XDG_CONFIG_HOME inside it.
RunResult RunDecoder(const TempFolder& folder, const std::string& args) {
  const std::string home = folder.Path().string();
  // cd into the folder so the relative paths in args and the redirected output land there; HOME
  // and XDG_CONFIG_HOME both point inside it, so the user limits file is looked for at
  // folder/config/vorsta/limits.yaml and nowhere else.
  const std::string command = "cd '" + home + "' && HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                              "/config' '" + VORSTA_DECODE_EXE + "' --decimal . " + args +
                              " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  RunResult result;
  // WEXITSTATUS is read only after WIFEXITED, since a killed shell has no exit code.
  if (status != -1 && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.err = ReadWholeFile(folder.File("stderr.txt"));
  return result;
}

void CopySamplePass(const TempFolder& folder) {
  std::filesystem::copy_file(std::filesystem::path(VORSTA_SAMPLES_DIR) / "pass.kss",
                             folder.Path() / "pass.kss");
}

// The raw fields of the first beacon of the sample pass, read back from its server log line.
BeaconRawValues SampleBeaconFields() {
  const std::string log = ReadWholeFile(std::string(VORSTA_SAMPLES_DIR) + "/pass_71146.log");
  // The hex text of the first frame runs from offset 20 of the log to the first carriage return.
  const std::string hex = log.substr(20, log.find('\r') - 20);
  std::vector<uint8_t> frame;
  // Two hex digits per byte; a trailing odd digit is dropped by the i + 1 bound.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    frame.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  BeaconRawValues raw{};
  for (const BeaconField& field : kBeaconLayout) {
    uint64_t value = 0;
    for (int b = FieldWidth(field.reader) - 1; b >= 0; --b) {
      // The byte at the highest offset is shifted in first, so it ends up most significant: two
      // bytes 0x34, 0x12 give 0x1234.
      value = value << 8 | frame[static_cast<size_t>(field.index - 2 + b)];
    }
    raw[static_cast<size_t>(field.channel)] = static_cast<int64_t>(value);
  }
  return raw;
}

// Six healthy beacons of the sample pass, 10 s apart, the battery at low_volts in beacons 3 to 5.
std::string PassWithLowBattery(double low_volts) {
  BeaconRawValues raw = SampleBeaconFields();
  const int64_t healthy = raw[26];
  std::string log;
  for (int n = 1; n <= 6; ++n) {
    // Volts become the raw field as volts / 2.2 × 1000, cut toward zero: 6.0 gives 2727, which is
    // reported as 5.9994 V (2727 × 2.2 / 1000) in the test below; 8.05 gives 3659, about 8.0498 V.
    raw[26] = n >= 3 && n <= 5 ? static_cast<int64_t>(low_volts / 2.2 * 1000) : healthy;
    // Beacon n is stamped 13:20:n0, so beacon 4 is 13:20:40, the time the alarm list must show.
    const std::string time = "2015-02-25 13:20:" + std::to_string(n) + "0";
    // Lines are joined with CRLF, as in the sample server log.
    log += EncodeServerLogLine(time, EncodeBeaconFrame(raw)) + "\r\n";
  }
  return log;
}

TEST(VorstaDecodeLimits, ALowBatteryPlantedInAPassIsRedAndExitsThree) {
  TempFolder folder;
  // 6.0 V is under red_low 6.4 of the default file; 8.05 V is meant to stay within every limit.
  folder.Write("low.log", PassWithLowBattery(6.0));
  folder.Write("healthy.log", PassWithLowBattery(8.05));

  const RunResult low = RunDecoder(folder, "--limits --alarms alarms.csv low.log");
  // Exit status 3 means a channel went red; 0 is a clean run and 1 a refused file or alarm path,
  // as the later tests show.
  EXPECT_EQ(low.exit_status, 3) << low.err;
  EXPECT_NE(low.err.find("1 channel out of limits in 6 records, 1 red"), std::string::npos) << low.err;
  // Persistence 2: the first low beacon alone changes nothing.
  EXPECT_NE(low.err.find("  Battery Volt: red in 2 records; worst 5.9994 V below red_low 6.4 V, record 4 "
                         "(2015-02-25 13:20:40 UTC)\n"),
            std::string::npos)
      << low.err;
  const std::vector<std::string> alarms = CrLfLines(ReadWholeFile(folder.File("alarms.csv")));
  // The two alarm rows, records 4 and 5, follow one first line.
  ASSERT_EQ(alarms.size(), 3u);
  // Fields are separated by ';': time, record number, channel, value, the limit crossed, its
  // value, the colour and the channel's note.
  EXPECT_EQ(
      alarms[1],
      "2015-02-25 13:20:40 UTC;4;Battery Volt;5.9994;red_low;6.4;red;battery: two Li-ion cells in series");
  EXPECT_TRUE(alarms[2].starts_with("2015-02-25 13:20:50 UTC;5;Battery Volt;")) << alarms[2];

  // "-": standard output holds the list alone; the other file written is named on standard error.
  const RunResult piped = RunDecoder(folder, "--csv --alarms - low.log");
  EXPECT_EQ(piped.exit_status, 3) << piped.err;
  // stdout.txt from this run must match alarms.csv, still in the folder from the first run on the
  // same log, so "-" writes the same list.
  EXPECT_EQ(ReadWholeFile(folder.File("stdout.txt")), ReadWholeFile(folder.File("alarms.csv")));
  EXPECT_NE(piped.err.find("all_vorsta.csv has been written\n"), std::string::npos) << piped.err;

  const RunResult healthy = RunDecoder(folder, "--limits healthy.log");
  EXPECT_EQ(healthy.exit_status, 0) << healthy.err;
}

TEST(VorstaDecodeLimits, TheSamplePassIsWithinTheDefaultLimits) {
  TempFolder folder;
  CopySamplePass(folder);

  // No user file exists in this home, so the installed default limits are used.
  const RunResult run = RunDecoder(folder, "--limits pass.kss");

  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("limits \"nominal\" ("), std::string::npos) << run.err;
  // The sample pass holds 60 records.
  EXPECT_NE(run.err.find("): no channel out of limits in 60 records\n"), std::string::npos) << run.err;
}

TEST(VorstaDecodeLimits, TheUsersFileReplacesTheDefault) {
  TempFolder folder;
  CopySamplePass(folder);
  std::filesystem::create_directories(folder.Path() / "config" / "vorsta");
  // A user file with one set, "tight", and no "active" line; the run still reports that set by
  // name.
  folder.Write("config/vorsta/limits.yaml", "sets:\n  tight:\n    \"Battery Temp\": {red_high: 12}\n");

  const RunResult run = RunDecoder(folder, "--limits pass.kss");

  // Exit 3 because the sample's Battery Temp rises above red_high 12.
  EXPECT_EQ(run.exit_status, 3) << run.err;
  EXPECT_NE(run.err.find("limits \"tight\" (" + folder.File("config/vorsta/limits.yaml") + ")"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("  Battery Temp: red in "), std::string::npos) << run.err;
}

// A refused limits file is named with its line and reason; the load and its exports go on.
TEST(VorstaDecodeLimits, ARefusedFileLeavesTheRunWithoutLimitsAndSaysSo) {
  TempFolder folder;
  CopySamplePass(folder);
  folder.Write("bad.yaml", "sets:\n  nominal:\n    \"Battery Volt\": {red_low: 8, yellow_low: 7}\n");

  const RunResult run = RunDecoder(folder, "--csv --limits bad.yaml --alarms alarms.csv pass.kss");

  // Exit 1 for the refused file, yet the CSV export is still written while the alarm list is not.
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_NE(run.err.find("vorsta-decode: bad.yaml:3: \"Battery Volt\": red_low 8 is above yellow_low 7\n"
                         "vorsta-decode: going on without limits: alarms.csv not written\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder.File("all_vorsta.csv")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("alarms.csv")));
}

TEST(VorstaDecodeLimits, TheAlarmListIsNeverWrittenOverAnInput) {
  TempFolder folder;
  CopySamplePass(folder);
  const std::string before = ReadWholeFile(folder.File("pass.kss"));

  // "./pass.kss" and "pass.kss" are the same file under two spellings and must be recognised as
  // one.
  const RunResult run = RunDecoder(folder, "--alarms ./pass.kss pass.kss");

  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_NE(run.err.find("vorsta-decode: not written: ./pass.kss is pass.kss, which was read"),
            std::string::npos)
      << run.err;
  // The input is compared byte for byte to show the refusal left it untouched.
  EXPECT_EQ(ReadWholeFile(folder.File("pass.kss")), before);
}

}  // namespace
}  // namespace vorsta
