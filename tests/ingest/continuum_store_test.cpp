#include "ingest/continuum_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/value_text.h"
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
      {"empty level", "k;\r\n", {"k;"}},
      {"empty key", ";7", {";7"}},
      {"blanks kept in the text", " k ; -85.5 ", {" k ; -85.5 "}},
      {"header is a row", "time,level\r\nt,1", {"time;level", "t;1"}},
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

TEST(ContinuumMerge, InfiniteLevelKeepsATextThatReadsAsInfinity) {
  ContinuumStore store;
  store.Merge("k", "-80");
  EXPECT_EQ(store.Merge("k", "1e999"), ContinuumMergeOutcome::kRaised);
  EXPECT_EQ(store.RowText(0), "k;1e999");
  EXPECT_EQ(store.Merge("k", "5"), ContinuumMergeOutcome::kKept);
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

}  // namespace
}  // namespace vorsta
