#include "ingest/continuum_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/value_text.h"
#include "ingest/block_file.h"
#include "ingest/civil_time.h"
#include "ingest/number_rule.h"

namespace vorsta {
namespace {

std::vector<std::string> Rows(const ContinuumStore& store) {
  std::vector<std::string> rows;
  for (size_t row = 0; row < store.RowCount(); ++row) rows.push_back(store.RowText(row));
  return rows;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> rows;
};

// Line ends and field separators as stations write them: Windows, old Mac and Linux line ends,
// "," and ";" mixed, extra columns.
TEST(ContinuumMerge, SplitsLinesAndFields) {
  const std::vector<SplitCase> cases = {
      {"crlf", "a;1\r\nb;2\r\n", {"a;1", "b;2"}},
      {"cr alone", "a;1\rb;2\r", {"a;1", "b;2"}},
      {"lf alone", "a;1\nb;2\n", {"a;1", "b;2"}},
      {"mixed ends", "a;1\r\nb;2\rc;3\nd;4", {"a;1", "b;2", "c;3", "d;4"}},
      {"lf then cr is two ends", "a;1\n\rb;2", {"a;1", "b;2"}},
      {"comma", "2015-02-25 13:25:10,-85.5", {"2015-02-25 13:25:10;-85.5"}},
      {"comma and semicolon in one line", "k,1;x,y", {"k;1"}},
      {"four fields keep two", "k;-85.5;x;y", {"k;-85.5"}},
      {"empty level", "k;\r\na;1\r\n", {"a;1"}},
      {"empty key", ";7", {";7"}},
      {"blanks kept in the text", " k ; -85.5 ", {" k ; -85.5 "}},
      {"header line is skipped", "time,level\r\nt,1", {"t;1"}},
  };
  for (const SplitCase& c : cases) {
    ContinuumStore store;
    MergeContinuumText(c.text, store);
    EXPECT_EQ(Rows(store), c.rows) << c.name;
  }
}

TEST(ContinuumMerge, CommaAndSemicolonLinesAreTheSameRow) {
  ContinuumStore store;
  const ContinuumMergeSummary summary =
      MergeContinuumText("2015-02-25 13:25:10,-85.5\r\n2015-02-25 13:25:10;-85.5\r\n", store);
  EXPECT_EQ(Rows(store), std::vector<std::string>{"2015-02-25 13:25:10;-85.5"});
  EXPECT_EQ(summary.rows_added, 1);
  EXPECT_EQ(summary.rows_raised, 0);
}

TEST(ContinuumMerge, KeepsTheGreatestLevelPerKeyInPlace) {
  ContinuumStore store;
  MergeContinuumText("2015-02-25 13:25:09;-90\r\n2015-02-25 13:25:10;-85.50\r\n2015-02-25 13:25:11;-88\r\n",
                     store);
  // A new key keeps its level text as in the file.
  EXPECT_EQ(store.RowText(1), "2015-02-25 13:25:10;-85.50");

  const ContinuumMergeSummary summary = MergeContinuumText(
      "2015-02-25 13:25:10,-80.25\r\n2015-02-25 13:25:09;-95\r\n2015-02-25 13:25:11;-88.0\r\n", store);
  EXPECT_EQ(Rows(store), (std::vector<std::string>{"2015-02-25 13:25:09;-90", "2015-02-25 13:25:10;-80.25",
                                                   "2015-02-25 13:25:11;-88"}));
  EXPECT_EQ(summary.rows_raised, 1);
  EXPECT_EQ(summary.rows_added, 0);
  EXPECT_DOUBLE_EQ(store.Level(1), -80.25);
}

TEST(ContinuumMerge, SameFileTwiceLeavesTheStoreUnchanged) {
  const std::string text = "t1;-85.5\r\nt2;-90\r\nt1;-86\r\nt3;x\r\n";
  ContinuumStore store;
  MergeContinuumText(text, store);
  const std::vector<std::string> first = Rows(store);
  const ContinuumMergeSummary again = MergeContinuumText(text, store);
  EXPECT_EQ(Rows(store), first);
  EXPECT_EQ(again.rows_added, 0);
  EXPECT_EQ(again.rows_raised, 0);
}

TEST(ContinuumMerge, KeysCompareExactlyWithCaseCounting) {
  ContinuumStore store;
  MergeContinuumText("abc;1\nABC;2\nabc ;3\nabc;0.5\n", store);
  EXPECT_EQ(Rows(store), (std::vector<std::string>{"abc;1", "ABC;2", "abc ;3"}));
  EXPECT_EQ(store.FindKey("ABC"), 1u);
  EXPECT_EQ(store.FindKey("Abc"), std::nullopt);
}

// A raised level is written with a full stop whatever the regional settings, so the number rule reads
// it back unchanged; it is the same text as the value formatter's general number.
TEST(ContinuumMerge, RaisedLevelTextReadsBackUnchanged) {
  const double levels[] = {-80.25, 0.1, 1e-7, 123456789012345678.0, -0.000012345, 3.14159265358979};
  for (const double level : levels) {
    ContinuumStore store;
    store.Merge("k", "-1e300");
    const std::string line_level = FormatGeneralNumber(level, '.');
    ASSERT_EQ(store.Merge("k", line_level), ContinuumMergeOutcome::kRaised) << level;
    EXPECT_EQ(store.LevelText(0), line_level);
    EXPECT_EQ(store.Level(0), NumberRule(line_level));
  }
}

// A level field that holds no number, or one no double can hold, is no level: such a line was once
// merged as a 0 dBm point (a header "time;F lev") or as an infinite one.
TEST(ContinuumMerge, LevelsThatAreNoNumberAreSkippedAndCounted) {
  const std::vector<std::string> levels = {
      "F lev", "", "x", "-", "1e999", "-1e999", "inf", "NaN", std::string(309, '9')};
  for (const std::string& level : levels) {
    ContinuumStore store;
    const ContinuumMergeSummary summary =
        MergeContinuumText("t1;-85.5\r\nt2;" + level + "\r\nt1;" + level + "\r\nt3;-90\r\n", store);
    EXPECT_EQ(summary.error, "") << level;
    EXPECT_EQ(Rows(store), (std::vector<std::string>{"t1;-85.5", "t3;-90"})) << level;
    EXPECT_EQ(summary.levels_not_numbers, 2) << level;
    EXPECT_EQ(summary.LinesSkipped(), 2) << level;
    EXPECT_EQ(summary.first_skipped_line, 2) << level;
    EXPECT_EQ(store.Merge("t1", level), ContinuumMergeOutcome::kNoLevel) << level;
  }
}

TEST(ContinuumMerge, CountsLinesAndWhyTheyWereSkipped) {
  ContinuumStore store;
  const ContinuumMergeSummary summary =
      MergeContinuumText("a;1\r\n\r\nno level here\r\na;2\r\nb;1\r\na;0\r\n\r\n", store);
  EXPECT_TRUE(summary.opened);
  EXPECT_EQ(summary.lines_read, 7);
  EXPECT_EQ(summary.rows_added, 2);
  EXPECT_EQ(summary.rows_raised, 1);
  EXPECT_EQ(summary.empty_lines, 2);
  EXPECT_EQ(summary.lines_without_level, 1);
  EXPECT_EQ(summary.LinesSkipped(), 3);
  EXPECT_EQ(summary.first_skipped_line, 2);
  EXPECT_EQ(Rows(store), (std::vector<std::string>{"a;2", "b;1"}));
}

TEST(ContinuumMerge, EmptyTextReadsNoLine) {
  ContinuumStore store;
  const ContinuumMergeSummary summary = MergeContinuumText("", store);
  EXPECT_EQ(summary.lines_read, 0);
  EXPECT_TRUE(store.IsEmpty());
}

// An all-channels CSV given by mistake: a header and lines of a time and 125 values.
std::string AllChannelsCsv(int records) {
  std::string text = "UTC;";
  for (int channel = 0; channel < 125; ++channel) text += "channel " + std::to_string(channel) + ";";
  text += "\r\n";
  for (int n = 0; n < records; ++n) {
    text += "2015-02-25 13:25:" + std::to_string(10 + n) + " UTC;";
    for (int channel = 0; channel < 125; ++channel) text += "1424870710.00;";
    text += "\r\n";
  }
  return text;
}

std::string PassLines(int64_t count) {
  std::string text;
  for (int64_t i = 0; i < count; ++i) text += "t" + std::to_string(i) + ";-85\r\n";
  return text;
}

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

struct LookAheadCase {
  const char* name;
  std::string text;
  bool refused;
};

// The first lines decide: a text that is mostly something else merges nothing at all, however many
// of its lines would have made rows.
TEST(ContinuumMerge, ATextThatIsMostlyNoContinuumIsRefusedBeforeAnyMerge) {
  const std::vector<LookAheadCase> cases = {
      {"all-channels CSV", AllChannelsCsv(20), true},
      {"all-channels CSV without records", AllChannelsCsv(0), true},
      {"a header alone", "time;F lev\r\n", true},
      {"prose", "VORSTA pass notes\r\nlevels, as received\r\nt;-85\r\n", true},
      {"a header and one row", "time;F lev\r\nt;-85\r\n", false},
      {"rows with a few more columns", "t1;-85;145.98;12.5\r\nt2;-86;145.98;12.5\r\n", false},
      {"empty lines count for neither side", "\r\n\r\n\r\nheader\r\nt;-85\r\n", false},
      {"no level after the look-ahead only skipped",
       PassLines(kContinuumLookAheadLines) + Repeated("x\r\n", 2000), false},
  };
  for (const LookAheadCase& c : cases) {
    ContinuumStore store;
    MergeContinuumText("earlier;-70\r\n", store);
    const ContinuumMergeSummary summary = MergeContinuumText(c.text, store);
    EXPECT_EQ(!summary.error.empty(), c.refused) << c.name << ": " << summary.error;
    if (c.refused) {
      EXPECT_EQ(Rows(store), std::vector<std::string>{"earlier;-70"}) << c.name;
      EXPECT_EQ(summary.rows_added, 0) << c.name;
      EXPECT_NE(summary.error.find("not a time stamp and a level"), std::string::npos) << summary.error;
    } else {
      EXPECT_GT(store.RowCount(), 1u) << c.name;
    }
  }
}

// Longer than any recorder's line: skipped and counted, the lines around it still merged, and the
// memory for it never grows past the limit.
TEST(ContinuumMerge, ALineLongerThanTheLimitIsSkippedAndCounted) {
  const std::string longest_key(kMaxContinuumLineLength - 4, 'k');
  ContinuumStore store;
  const ContinuumMergeSummary summary = MergeContinuumText(
      "a;1\r\n" + std::string(kMaxContinuumLineLength + 1, 'x') + "\r\n" + longest_key + ";-85\r\nb;2",
      store);
  EXPECT_EQ(summary.lines_read, 4);
  EXPECT_EQ(summary.lines_too_long, 1);
  EXPECT_EQ(summary.first_skipped_line, 2);
  EXPECT_EQ(Rows(store), (std::vector<std::string>{"a;1", longest_key + ";-85", "b;2"}));
}

ContinuumMergeSummary MergeInPieces(std::string_view text, size_t piece, ContinuumStore& store) {
  ContinuumMerger merger(store);
  for (size_t pos = 0; pos < text.size(); pos += piece) merger.Feed(text.substr(pos, piece));
  merger.Finish();
  return merger.Summary();
}

void ExpectSameMerge(const ContinuumMergeSummary& a, const ContinuumMergeSummary& b,
                     const std::string& what) {
  EXPECT_EQ(a.error, b.error) << what;
  EXPECT_EQ(a.lines_read, b.lines_read) << what;
  EXPECT_EQ(a.rows_added, b.rows_added) << what;
  EXPECT_EQ(a.rows_raised, b.rows_raised) << what;
  EXPECT_EQ(a.LinesSkipped(), b.LinesSkipped()) << what;
  EXPECT_EQ(a.first_skipped_line, b.first_skipped_line) << what;
}

// A file, a pipe and a test hand over the text in blocks of any size: a CR LF, a line or the end of
// the look-ahead that falls across two blocks must make no difference.
TEST(ContinuumMerge, EverySplitOfTheTextMergesTheSame) {
  const std::string text = "a;1\r\nb;2\rc;3\n\r\nd;x\r\na;4\r\r\nheader\ne;-5";
  ContinuumStore whole_store;
  const ContinuumMergeSummary whole = MergeContinuumText(text, whole_store);
  for (size_t split = 0; split <= text.size(); ++split) {
    ContinuumStore store;
    ContinuumMerger merger(store);
    merger.Feed(std::string_view(text).substr(0, split));
    merger.Feed(std::string_view(text).substr(split));
    merger.Finish();
    ExpectSameMerge(merger.Summary(), whole, "split at " + std::to_string(split));
    EXPECT_EQ(Rows(store), Rows(whole_store)) << split;
  }

  // Past the look-ahead's bytes: 20 KiB lines, the first ones of no use, so the decision falls on
  // the byte where the look-ahead ends, inside a line.
  std::string long_lines;
  for (int i = 0; i < 60; ++i) {
    long_lines +=
        std::string(20 * 1024, i < 30 ? 'x' : 'k') + std::to_string(i) + (i < 30 ? "\r\n" : ";-80\r\n");
  }
  for (const bool refused : {true, false}) {
    const std::string large = refused ? long_lines : "t;-85\r\n" + long_lines.substr(long_lines.size() / 2);
    ContinuumStore large_store;
    const ContinuumMergeSummary large_whole = MergeContinuumText(large, large_store);
    EXPECT_EQ(!large_whole.error.empty(), refused) << large_whole.error;
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}, BlockFile::kBlockSize}) {
      ContinuumStore store;
      ExpectSameMerge(MergeInPieces(large, piece, store), large_whole, "pieces of " + std::to_string(piece));
      EXPECT_EQ(Rows(store), Rows(large_store)) << piece;
    }
  }
}

TEST(ContinuumStore, RollBackToMarkUndoesRaisesAndNewRows) {
  ContinuumStore store;
  MergeContinuumText("a;-90\r\nb;-80\r\n", store);
  const std::vector<std::string> before = Rows(store);
  store.Mark();
  MergeContinuumText("a;-85\r\nc;-70\r\na;-60\r\nd;-75\r\n", store);
  ASSERT_EQ(store.RowCount(), 4u);
  store.RollBackToMark();
  EXPECT_EQ(Rows(store), before);
  EXPECT_EQ(store.Level(0), -90);
  EXPECT_EQ(store.FindKey("c"), std::nullopt);
  EXPECT_EQ(store.Merge("c", "-1"), ContinuumMergeOutcome::kAdded);
  EXPECT_EQ(store.FindKey("c"), 2u);

  // Over the first blocks of rows and back.
  store.Mark();
  for (int i = 0; i < 3000; ++i) store.Merge("k" + std::to_string(i), "-1");
  store.RollBackToMark();
  EXPECT_EQ(store.RowCount(), 3u);
  for (int i = 0; i < 3000; ++i) store.Merge("k" + std::to_string(i), "-2");
  EXPECT_EQ(store.RowText(3002), "k2999;-2");
  EXPECT_EQ(store.FindKey("k1500"), 1503u);

  store.Clear();
  EXPECT_TRUE(store.IsEmpty());
  EXPECT_EQ(store.FindKey("a"), std::nullopt);
  MergeContinuumText("a;-1\r\n", store);
  EXPECT_EQ(Rows(store), std::vector<std::string>{"a;-1"});
}

// Time keys are kept as seconds and short levels in their rows: every key and level comes back as the
// file wrote it, time or not, and the RF chart finds a beacon's second in either kind of key.
TEST(ContinuumStore, KeysAndLevelsComeBackAsTheyWereWritten) {
  const std::vector<std::string> rows = {
      "2015-02-25 13:25:10;-85.5",
      "2015-02-25 13:25:60;-85",           // a leap second: kept as a text
      "2015-02-30 00:00:00;-80",           // no such date
      "0000-01-01 00:00:00;1",             // no year 0
      "0001-01-01 00:00:00;2",             // the first and the last second of the time keys
      "9999-12-31 23:59:59;3",             // the last second of the time keys
      "1969-12-31 23:59:59;-0.5",          // before 1970
      "2015-02-25 13:25:11.5;-70",         // a time key with more after it
      "2015-02-25 13:25:11;-100.1234567",  // a level too long for its row
      "2015-02-25 13:25:12;-1234567",      // seven characters: still in its row
      "x;",                                // a level without a number is skipped
      "t;-9",
      ";-1",
  };
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  ContinuumStore store;
  MergeContinuumText(text, store);
  std::vector<std::string> expected = rows;
  expected.erase(expected.begin() + 10);
  EXPECT_EQ(Rows(store), expected);
  for (size_t row = 0; row < store.RowCount(); ++row) {
    EXPECT_EQ(store.FindKey(store.Key(row)), row) << store.RowText(row);
  }
  EXPECT_EQ(store.FindTimeStamp("2015-02-25 13:25:11"), 7u) << "the first row whose key begins with it";
  EXPECT_EQ(store.FindTimeStamp("2015-02-25 13:25:60"), 1u);
  EXPECT_EQ(store.FindTimeStamp("2015-02-25 13:25:13"), std::nullopt);
  EXPECT_EQ(store.FindTimeStamp(""), std::nullopt);
  EXPECT_EQ(store.Level(8), -100.1234567);

  store.Mark();
  MergeContinuumText("2015-02-25 13:25:11;-1.23456789\r\nnew key;-0.123456789\r\n2015-02-26 00:00:00.1;5\r\n",
                     store);
  EXPECT_EQ(store.FindTimeStamp("2015-02-26 00:00:00"), 13u);
  store.RollBackToMark();
  EXPECT_EQ(Rows(store), expected);
  EXPECT_EQ(store.FindTimeStamp("2015-02-26 00:00:00"), std::nullopt);
  EXPECT_EQ(store.FindKey("new key"), std::nullopt);
}

// What the merge of a day of 1-Hz levels and more may hold: at most 32 bytes a distinct time stamp,
// measured as the growth of the peak resident memory of a child process that merges two million of
// them, fed in blocks as a file is read.
TEST(ContinuumStore, ADistinctTimeStampTakesAtMost32Bytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory and pads every block";
#endif
  constexpr int kStamps = 2'000'000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ContinuumStore store;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long before_kb = usage.ru_maxrss;
    ContinuumMerger merger(store);
    std::string block;
    for (int i = 0; i < kStamps; ++i) {
      block += UtcFrameTimeText(1424822400 + i).substr(0, 19);
      block += i % 2 == 0 ? ",-85.5\r\n" : ",-90.25\r\n";
      if (block.size() >= BlockFile::kBlockSize) {
        merger.Feed(block);
        block.clear();
      }
    }
    merger.Feed(block);
    merger.Finish();
    ::getrusage(RUSAGE_SELF, &usage);
    const double bytes_per_stamp = static_cast<double>(usage.ru_maxrss - before_kb) * 1024 / kStamps;
    std::printf("%.1f bytes a distinct time stamp\n", bytes_per_stamp);
    std::fflush(stdout);
    ::_exit(store.RowCount() == kStamps && bytes_per_stamp <= 32 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "more than 32 bytes a time stamp";
}

class ContinuumFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("vorsta_continuum_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path dir_;
};

// Larger than one read block, with Linux line ends: every line must become its own row, and the file
// must give what the same text in memory gives.
TEST_F(ContinuumFileTest, FileMergesLikeItsText) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "2015-02-25 13:" + std::to_string(100000 + i) + ";-" + std::to_string(i % 97) + ".5\n";
  const std::string path = Write("pass.csv", text);

  ContinuumStore from_file;
  const ContinuumMergeSummary summary = MergeContinuumFile(path, from_file);
  ContinuumStore from_text;
  MergeContinuumText(text, from_text);

  EXPECT_TRUE(summary.opened);
  EXPECT_EQ(summary.error, "");
  EXPECT_EQ(summary.path, path);
  EXPECT_EQ(summary.rows_added, 20000);
  EXPECT_EQ(Rows(from_file), Rows(from_text));
}

TEST_F(ContinuumFileTest, MissingFileNamesItAndLeavesTheStoreAlone) {
  ContinuumStore store;
  MergeContinuumText("a;1\r\n", store);
  const std::string path = (dir_ / "absent.csv").string();
  const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
  EXPECT_FALSE(summary.opened);
  EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
  EXPECT_EQ(Rows(store), std::vector<std::string>{"a;1"});
}

TEST_F(ContinuumFileTest, FolderInsteadOfFileIsAnErrorNotRows) {
  ContinuumStore store;
  const ContinuumMergeSummary summary = MergeContinuumFile(dir_.string(), store);
  EXPECT_NE(summary.error, "");
  EXPECT_NE(summary.error.find(dir_.string()), std::string::npos) << summary.error;
  EXPECT_TRUE(store.IsEmpty());
}

TEST_F(ContinuumFileTest, AnAllChannelsCsvIsRefusedAndTheStoreKept) {
  ContinuumStore store;
  MergeContinuumText("a;1\r\n", store);
  const std::string path = Write("all_vorsta.csv", AllChannelsCsv(2000));
  const ContinuumMergeSummary summary = MergeContinuumFile(path, store);
  EXPECT_TRUE(summary.opened);
  EXPECT_NE(summary.error.find(path), std::string::npos) << summary.error;
  EXPECT_EQ(Rows(store), std::vector<std::string>{"a;1"});
}

}  // namespace
}  // namespace vorsta
