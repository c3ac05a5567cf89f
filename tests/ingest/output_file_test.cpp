#include "ingest/output_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>

#include "export/export_status.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(OutputFile, WritesTheBytesAsGivenAndReplacesAnEarlierFile) {
  TempFolder folder;
  const std::string path = folder.File("out.csv");
  // 8-bit text: a degree sign in Latin-1 and a NUL go through unchanged.
  std::string content =
      "a;b\r\n\xB0"
      "C;\r\n";
  content.push_back('\0');
  content += "end\r\n";

  ASSERT_TRUE(WriteFileAtomically(path, "an older and much longer file that must vanish\r\n").ok);
  const WriteResult result = WriteFileAtomically(path, content);

  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.path, path);
  EXPECT_EQ(ReadWholeFile(path), content);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no temporary file is left beside the output";
  EXPECT_EQ(WriteStatusText(result), path + " has been written");
}

TEST(OutputFile, AnEmptyTextGivesAnEmptyFile) {
  TempFolder folder;
  const std::string path = folder.File("empty.csv");
  EXPECT_TRUE(WriteFileAtomically(path, "").ok);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// Each failure is reported with the path, leaves nothing behind and is never called written.
void ExpectFailure(const std::string& path, const std::filesystem::path& folder, size_t entries_before) {
  const WriteResult result = WriteFileAtomically(path, "x;y\r\n");
  EXPECT_FALSE(result.ok) << path;
  EXPECT_EQ(result.path, path);
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_EQ(WriteStatusText(result), result.error);
  EXPECT_EQ(WriteStatusText(result).find("has been written"), std::string::npos);
  EXPECT_EQ(EntriesIn(folder), entries_before) << path;
}

TEST(OutputFile, AFolderThatDoesNotExistIsReported) {
  TempFolder folder;
  ExpectFailure(folder.File("missing/out.csv"), folder.Path(), 0);
}

TEST(OutputFile, APathUnderARegularFileIsReported) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileAtomically(folder.File("pass.kss"), "log").ok);
  ExpectFailure(folder.File("pass.kss/out.csv"), folder.Path(), 1);
}

TEST(OutputFile, AFolderInPlaceOfTheFileIsReportedAndTheTemporaryFileRemoved) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "all_vorsta.csv");
  ExpectFailure(folder.File("all_vorsta.csv"), folder.Path(), 1);
}

#ifndef _WIN32
TEST(OutputFile, AReadOnlyFolderIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  std::filesystem::permissions(folder.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ExpectFailure(folder.File("out.csv"), folder.Path(), 0);
}
#endif

TEST(OutputFile, AnEmptyPathIsReported) {
  const WriteResult result = WriteFileAtomically("", "x");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
}

TEST(ExportStatus, TextsAreTheProgramsWords) {
  EXPECT_EQ(kNoInputFileText, "no input file");
  EXPECT_EQ(WrittenText("all_vorsta.csv"), "all_vorsta.csv has been written");
}

}  // namespace
}  // namespace vorsta
