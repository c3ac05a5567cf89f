#include "ingest/output_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

// Pieces of every size, some larger than the buffer, give the bytes in order.
TEST(OutputFile, StreamedPiecesGiveTheSameBytes) {
  TempFolder folder;
  const std::string path = folder.File("all_vorsta.csv");
  std::string expected;
  OutputFile file(path);
  for (const size_t size :
       {size_t{1}, size_t{100}, OutputFile::kBufferSize - 101, size_t{3}, 3 * OutputFile::kBufferSize + 5,
        OutputFile::kBufferSize, size_t{0}, size_t{17}}) {
    const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
    EXPECT_TRUE(file.Write(piece));
    expected += piece;
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing under the real name before the commit";
  const WriteResult result = file.Commit();
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadWholeFile(path), expected);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(OutputFile, AFileNotCommittedLeavesTheOldOneAndNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.Write("cont.csv", "old\r\n");
  {
    OutputFile file(path);
    file.Write(std::string(2 * OutputFile::kBufferSize, 'x'));
  }
  EXPECT_EQ(ReadWholeFile(path), "old\r\n");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// A name may be as long as the file system allows (255 bytes): the temporary name must not add to it.
TEST(OutputFile, ATargetNameOfTheLongestLengthIsWritten) {
  TempFolder folder;
  for (const size_t length : {size_t{243}, size_t{255}}) {
    const std::string path = folder.File(std::string(length - 4, 'p') + ".tlm");
    const WriteResult result = WriteFileAtomically(path, "report\r\n");
    EXPECT_TRUE(result.ok) << length << ": " << result.error;
    EXPECT_EQ(ReadWholeFile(path), "report\r\n");
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

#ifndef _WIN32
TEST(OutputFile, AReplacedFileKeepsItsPermissionsANewOneFollowsTheUmask) {
  TempFolder folder;
  const std::string shared = folder.Write("shared.csv", "old");
  ::chmod(shared.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(shared, "new").ok);
  struct stat status {};
  ASSERT_EQ(::stat(shared.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  const mode_t old_umask = ::umask(022);
  const std::string fresh = folder.File("fresh.csv");
  const bool written = WriteFileAtomically(fresh, "new").ok;
  ::umask(old_umask);
  ASSERT_TRUE(written);
  ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// A program ended by SIGTERM or SIGINT half way through an export leaves the old file and no
// temporary file.
TEST(OutputFile, ASignalThatEndsTheProgramRemovesTheTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT}) {
    TempFolder folder;
    const std::string path = folder.Write("all_vorsta.csv", "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RemoveTempFilesAndEndOnSignals();
      OutputFile file(path);
      file.Write(std::string(3 * OutputFile::kBufferSize, 'x'));
      std::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by the signal's default action";
    EXPECT_EQ(ReadWholeFile(path), "old\r\n");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no temporary file left";
  }
}
#endif

TEST(OutputFileSet, AllFilesAreWrittenAndEachNamed) {
  TempFolder folder;
  OutputFileSet set;
  const std::vector<std::string> paths = {folder.File("pass_mag.csv"), folder.File("pass_mag_xm.csv"),
                                          folder.File("pass_mag_xp.csv")};
  for (const std::string& path : paths) set.Add(path).Write("timestamp;" + path + "\r\n");
  const std::vector<WriteResult> results = set.Commit();
  ASSERT_EQ(results.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_TRUE(results[i].ok) << results[i].error;
    EXPECT_EQ(results[i].path, paths[i]);
    EXPECT_EQ(ReadWholeFile(paths[i]), "timestamp;" + paths[i] + "\r\n");
  }
  EXPECT_EQ(EntriesIn(folder.Path()), paths.size());
}

// One file of a set that cannot be written: none replaces its old file, and each result says why.
void ExpectSetLeftAsItWas(const std::vector<WriteResult>& results, const std::vector<std::string>& paths,
                          size_t failed) {
  ASSERT_EQ(results.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_FALSE(results[i].ok) << paths[i];
    EXPECT_EQ(results[i].path, paths[i]);
    EXPECT_NE(results[i].error.find(paths[i]), std::string::npos) << results[i].error;
    if (i != failed) {
      EXPECT_NE(results[i].error.find(paths[failed]), std::string::npos) << results[i].error;
    }
  }
}

TEST(OutputFileSet, AFolderInPlaceOfOneFileReplacesNone) {
  TempFolder folder;
  const std::vector<std::string> paths = {folder.Write("pass_mag.csv", "old"), folder.File("pass_mag_xm.csv"),
                                          folder.Write("pass_mag_xp.csv", "old")};
  std::filesystem::create_directory(paths[1]);
  OutputFileSet set;
  for (const std::string& path : paths) set.Add(path).Write("new");
  ExpectSetLeftAsItWas(set.Commit(), paths, 1);
  EXPECT_EQ(ReadWholeFile(paths[0]), "old");
  EXPECT_EQ(ReadWholeFile(paths[2]), "old");
  EXPECT_EQ(EntriesIn(folder.Path()), 3u);
}

#ifndef _WIN32
// A full file system, made with a tiny tmpfs: the write fails on the data, not on the name, and the
// old files must survive it whole.
TEST(OutputFileSet, AFullFileSystemKeepsTheOldFilesAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string mount_point = folder.File("small");
  std::filesystem::create_directory(mount_point);
  if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
  }
  const std::vector<std::string> paths = {mount_point + "/pass_mag.csv", mount_point + "/pass_mag_xm.csv"};
  for (const std::string& path : paths) ASSERT_TRUE(WriteFileAtomically(path, "old\r\n").ok);

  OutputFileSet set;
  set.Add(paths[0]).Write("new\r\n");
  set.Add(paths[1]).Write(std::string(256 * 1024, 'x'));
  const std::vector<WriteResult> results = set.Commit();
  ExpectSetLeftAsItWas(results, paths, 1);
  if (results.size() == 2) {
    EXPECT_NE(results[1].error.find(std::strerror(ENOSPC)), std::string::npos) << results[1].error;
  }
  for (const std::string& path : paths) EXPECT_EQ(ReadWholeFile(path), "old\r\n") << path;
  EXPECT_EQ(EntriesIn(mount_point), 2u);

  const WriteResult single = WriteFileAtomically(paths[0], std::string(256 * 1024, 'y'));
  EXPECT_FALSE(single.ok);
  EXPECT_EQ(ReadWholeFile(paths[0]), "old\r\n");
  EXPECT_EQ(EntriesIn(mount_point), 2u);
  ::umount2(mount_point.c_str(), MNT_DETACH);
}
#endif

TEST(ExportStatus, TextsAreTheProgramsWords) {
  EXPECT_EQ(kNoInputFileText, "no input file");
  EXPECT_EQ(WrittenText("all_vorsta.csv"), "all_vorsta.csv has been written");
}

// The files of one command in one line: the folder and every file, or the file that failed first of
// itself (not one left alone because of it) and what became of the others.
TEST(ExportStatus, OneLineNamesTheFolderAndEveryFileOrTheOneThatFailed) {
  EXPECT_EQ(WrittenFilesText({{true, "/d/a.csv", ""}}), "/d/a.csv has been written");
  EXPECT_EQ(WrittenFilesText({{true, "/d/a.csv", ""}, {true, "/d/b.csv", ""}}),
            "/d: a.csv, b.csv have been written");
  EXPECT_EQ(WrittenFilesText({{true, "/d/a.csv", ""}, {true, "/e/b.csv", ""}}),
            "/d/a.csv, /e/b.csv have been written");
  EXPECT_EQ(WrittenFilesText({{false, "/d/a.csv", "cannot write /d/a.csv: No space left on device"}}),
            "cannot write /d/a.csv: No space left on device; nothing was written");
  // A rename that failed after others succeeded.
  EXPECT_EQ(WrittenFilesText({{true, "/d/a.csv", ""}, {false, "/d/b.csv", "cannot write /d/b.csv: gone"}}),
            "cannot write /d/b.csv: gone; /d/a.csv has been written");

  TempFolder folder;
  const std::vector<std::string> paths = {folder.File("pass_mag.csv"), folder.File("pass_mag_xm.csv"),
                                          folder.File("pass_mag_xp.csv")};
  std::filesystem::create_directory(paths[1]);
  OutputFileSet set;
  for (const std::string& path : paths) set.Add(path).Write("new");
  const std::string text = WrittenFilesText(set.Commit());
  EXPECT_EQ(text.rfind("cannot write " + paths[1] + ": ", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("; nothing was written")) << text;
}

}  // namespace
}  // namespace vorsta
