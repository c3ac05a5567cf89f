#include "ingest/output_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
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

#ifndef _WIN32
// A FIFO is written in place: a file renamed over it would leave its reader with nothing.
TEST(OutputFileInPlace, AFifoGetsEveryByteAndStaysAFifo) {
  TempFolder folder;
  const std::string fifo = folder.File("alarms.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Both ends opened here without waiting; the writer held open keeps the reader from an early end.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int held = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(held, 0);
  // More than a FIFO buffers, so that the writer waits for the reader.
  std::string content;
  for (size_t i = 0; i < 3 * OutputFile::kBufferSize + 5; ++i)
    content.push_back(static_cast<char>('a' + i % 26));
  std::string received;
  std::thread reading([&] {
    pollfd ready{reader, POLLIN, 0};
    for (int idle = 0; idle < 50 && received.size() < content.size();) {
      char block[16384];
      const ssize_t n = ::poll(&ready, 1, 100) > 0 ? ::read(reader, block, sizeof block) : 0;
      if (n > 0) {
        received.append(block, static_cast<size_t>(n));
      } else {
        ++idle;
      }
    }
  });
  const WriteResult result = WriteFileAtomically(fifo, content);
  reading.join();
  ::close(held);
  ::close(reader);

  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(received.size(), content.size());
  EXPECT_TRUE(received == content) << "the bytes in order";
  struct stat status {};
  ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no temporary file beside it";
}

// Device nodes with the numbers of /dev/null and /dev/full: written in place and left device nodes, and
// a device that refuses the bytes is a failure, never "written".
TEST(OutputFileInPlace, ADeviceNodeIsWrittenInPlaceAndStaysADeviceNode) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  TempFolder folder;
  const struct {
    const char* name;
    unsigned minor;
    bool ok;
  } cases[] = {{"null", 3, true}, {"full", 7, false}};
  for (const auto& c : cases) {
    const std::string node = folder.File(c.name);
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, c.minor)) != 0) {
      GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    }
    const WriteResult result = WriteFileAtomically(node, "x;y\r\n");
    EXPECT_EQ(result.ok, c.ok) << c.name << ": " << result.error;
    if (!c.ok) {
      EXPECT_EQ(result.error, "cannot write " + node + ": " + std::strerror(ENOSPC));
    }
    struct stat status {};
    ASSERT_EQ(::lstat(node.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << c.name;
    EXPECT_EQ(status.st_rdev, makedev(1, c.minor)) << c.name;
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 2u) << "no temporary file beside them";
}

// A socket cannot be opened by name: refused, and left as it was.
TEST(OutputFileInPlace, ASocketIsRefusedAndLeftASocket) {
  TempFolder folder;
  const std::string path = folder.File("s");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const WriteResult result = WriteFileAtomically(path, "x");
  ::close(listening);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cannot write " + path + ": it is a socket, which cannot be opened as a file");
  struct stat status {};
  ASSERT_EQ(::lstat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
}

// What a child process wrote with standard output sent into a pipe, and how it ended.
struct ChildOutput {
  std::string bytes;
  int exit_status = -1;
};

// Runs the write in a child in the folder, its standard output a pipe; exit status 0 when written.
// reader_gone: the pipe's reader is closed first, as for "| head" that went away.
ChildOutput WriteInChild(const TempFolder& folder, const std::string& path, const std::string& content,
                         bool reader_gone = false) {
  int out_pipe[2];
  ChildOutput child_output;
  if (::pipe(out_pipe) != 0) return child_output;
  if (reader_gone) ::close(out_pipe[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_IGN);
    if (::chdir(folder.Path().c_str()) != 0) ::_exit(2);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::close(out_pipe[1]);
    if (!reader_gone) ::close(out_pipe[0]);
    const WriteResult result = WriteFileAtomically(path, content);
    ::_exit(result.ok                                                                              ? 0
            : result.error == "cannot write standard output: " + std::string(std::strerror(EPIPE)) ? 3
                                                                                                   : 1);
  }
  ::close(out_pipe[1]);
  if (!reader_gone) {
    char block[4096];
    for (ssize_t n; (n = ::read(out_pipe[0], block, sizeof block)) > 0;)
      child_output.bytes.append(block, static_cast<size_t>(n));
    ::close(out_pipe[0]);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
    child_output.exit_status = WEXITSTATUS(status);
  return child_output;
}

// "-" and the names of descriptor 1 are standard output: the bytes go there, and no file is made;
// a reader that went away is a failure of the write.
TEST(OutputFileInPlace, DashAndDevStdoutWriteStandardOutput) {
  TempFolder folder;
  std::filesystem::create_symlink("/dev/stdout", folder.File("out.csv"));
  const std::string content = "UTC;channel\r\n2015-02-25T13:20:05Z;Battery Volt\r\n";
  for (const char* path : {"-", "/dev/stdout", "/dev/fd/1", "out.csv"}) {
    const ChildOutput written = WriteInChild(folder, path, content);
    EXPECT_EQ(written.exit_status, 0) << path;
    EXPECT_EQ(written.bytes, content) << path;
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no file named - and the link left as it was";
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("out.csv")));
  EXPECT_EQ(WriteInChild(folder, "-", content, true).exit_status, 3) << "said as a broken pipe";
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
