/*
 * Checks the repair of LF line ends to CR LF, first on text through RepairedLineEnds and then on
 * files through RepairLineEnds. Text is changed only when it has no CR LF pair and at least one
 * LF; a lone CR is kept. A file that needs no repair is not written at all. A repair that cannot
 * be written leaves the file and its folder as they were, and the error names the file.
 */
#include "ingest/line_end_repair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace vorsta {
namespace {

namespace fs = std::filesystem;

TEST(LineEndRepairTest, RepairedContent) {
  const struct {
    const char* content;
    std::optional<std::string> repaired;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\n"}, {"\n\n", "\r\n\r\n"},
      {"a\rb\nc", "a\rb\r\nc"}, {"a\r\nb\nc\n", std::nullopt},  // one CR LF pair anywhere: left as it is
      {"a\rb\r", std::nullopt},                                 // no LF: nothing would change
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(RepairedLineEnds(c.content), c.repaired);
  }
}

// Counts the entries of the folder, which shows whether a temporary file was left beside the log.
int FilesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(LineEndRepairTest, LfFileIsRewrittenWithCrLf) {
  TempFolder folder;
  const std::string path = folder.Write("71146.log", "line 1\nline 2\nline 3\n");
  const LineEndRepairResult result = RepairLineEnds(path);
  EXPECT_TRUE(result.read);
  EXPECT_TRUE(result.repaired);
  EXPECT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(ReadWholeFile(path), "line 1\r\nline 2\r\nline 3\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(LineEndRepairTest, FilesThatNeedNoRepairAreNotWritten) {
  TempFolder folder;
  for (const char* content : {"a\r\nb\nc\n", "no line end", ""}) {
    SCOPED_TRACE(content);
    const std::string path = folder.Write("71146.log", content);
    // The write time is moved back an hour, so any rewrite would show as a changed time even on a
    // coarse clock.
    const auto written = fs::last_write_time(path);
    fs::last_write_time(path, written - std::chrono::hours(1));
    const LineEndRepairResult result = RepairLineEnds(path);
    EXPECT_TRUE(result.read);
    EXPECT_FALSE(result.repaired);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(ReadWholeFile(path), content);
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));
  }
}

// Tries the open itself, because a process with elevated rights can write despite the permission
// bits, and the test would then prove nothing.
bool CanWrite(const std::string& path, const char* mode) {
  std::FILE* probe = std::fopen(path.c_str(), mode);
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

void RemoveWriteRights(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A repair that cannot be written keeps the file as it was, leaves no temporary file behind and
// says why, naming the file.
void ExpectRepairRefused(const TempFolder& folder, const std::string& path) {
  const LineEndRepairResult result = RepairLineEnds(path);
  EXPECT_TRUE(result.read);
  EXPECT_FALSE(result.repaired);
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(ReadWholeFile(path), "a\nb\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(LineEndRepairTest, ReadOnlyFileIsNotRepaired) {
  TempFolder folder;
  const std::string path = folder.Write("71146.log", "a\nb\n");
  RemoveWriteRights(path);
  if (CanWrite(path, "r+b")) GTEST_SKIP() << "running with rights that ignore write permissions";
  ExpectRepairRefused(folder, path);
}

TEST(LineEndRepairTest, FileInReadOnlyFolderIsNotRepaired) {
  TempFolder folder;
  const std::string path = folder.Write("71146.log", "a\nb\n");
  RemoveWriteRights(folder.Path());
  if (CanWrite(folder.File("probe"), "wb"))
    GTEST_SKIP() << "running with rights that ignore write permissions";
  ExpectRepairRefused(folder, path);
}

// The temporary file beside it has a short name of its own, so a log whose name is as long as the
// file system allows is repaired like any other.
TEST(LineEndRepairTest, ALogWithTheLongestNameIsRepaired) {
  TempFolder folder;
  // 251 x's plus ".log" give a name of 255 characters.
  const std::string path = folder.Write(std::string(251, 'x') + ".log", "a\nb\n");
  ASSERT_EQ(ReadWholeFile(path), "a\nb\n");
  const LineEndRepairResult result = RepairLineEnds(path);
  EXPECT_TRUE(result.repaired) << result.error;
  EXPECT_EQ(ReadWholeFile(path), "a\r\nb\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(LineEndRepairTest, MissingFileIsNotRead) {
  TempFolder folder;
  const LineEndRepairResult result = RepairLineEnds(folder.File("missing.log"));
  EXPECT_FALSE(result.read);
  EXPECT_FALSE(result.repaired);
  EXPECT_NE(result.error.find("missing.log"), std::string::npos) << result.error;
  EXPECT_EQ(FilesIn(folder.Path()), 0);
}

}  // namespace
}  // namespace vorsta
