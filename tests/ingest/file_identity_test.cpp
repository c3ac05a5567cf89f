#include "ingest/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/temp_folder.h"

namespace vorsta {
namespace {

// Names an output could be given for a log: each must be known as the log itself, or as another file.
TEST(FileIdentity, LinksAndOtherNamesOfOneFileAreTheSameFile) {
  TempFolder folder;
  const std::string log = folder.Write("pass.kss", "log");
  const std::string other = folder.Write("other.kss", "log");
  std::filesystem::create_hard_link(log, folder.File("hard.kss"));
  std::filesystem::create_symlink(log, folder.File("soft.kss"));
  std::filesystem::create_directory(folder.Path() / "sub");

  struct Case {
    std::string path;
    bool same;
  };
  const Case cases[] = {
      {log, true},
      {folder.File("sub/../pass.kss"), true},
      {folder.File("hard.kss"), true},
      {folder.File("soft.kss"), true},
      {other, false},
      {folder.File("missing.kss"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameFile(c.path, log), c.same) << c.path;

  EXPECT_TRUE(IdentityOf(log).has_value());
  EXPECT_EQ(IdentityOf(folder.File("missing.kss")), std::nullopt);
  EXPECT_FALSE(IsSameFile(folder.File("missing.kss"), folder.File("missing.kss")));
}

// Every name under which an output would replace an archive or a file SQLite keeps beside it, whether
// that file is there or not, and names that only look alike.
TEST(FileIdentity, AnOutputClashesWithAnArchiveAndTheFilesSqliteKeepsBesideIt) {
  TempFolder folder;
  const std::string archive = folder.Write("a.sqlite", "db");
  folder.Write("a.sqlite-wal", "frames");
  std::filesystem::create_directory(folder.Path() / "sub");
  std::filesystem::create_directory(folder.Path() / "real");
  const std::string real = folder.Write("real/b.sqlite", "db");
  const std::string link = folder.File("link.sqlite");
  std::filesystem::create_symlink(real, link);
  std::filesystem::create_hard_link(folder.File("a.sqlite-wal"), folder.File("hard.csv"));
  std::filesystem::create_directory_symlink(folder.Path(), folder.File("sub/up"));

  struct Case {
    std::string output;
    std::string input;
    const char* companion;  // nullptr: no clash; "": the input itself
  };
  const Case cases[] = {
      {folder.File("a.sqlite-wal"), archive, "write-ahead log"},
      {folder.File("a.sqlite-shm"), archive, "shared-memory index"},
      {folder.File("a.sqlite-journal"), archive, "rollback journal"},
      {folder.File("sub/../a.sqlite-wal"), archive, "write-ahead log"},
      {folder.File("sub/up/a.sqlite-shm"), archive, "shared-memory index"},
      {folder.File("hard.csv"), archive, "write-ahead log"},
      {folder.File("a.sqlite"), archive, ""},
      // SQLite names the files after the path as opened, and after it with its links resolved.
      {folder.File("link.sqlite-wal"), link, "write-ahead log"},
      {folder.File("real/b.sqlite-journal"), link, "rollback journal"},
      {folder.File("a.sqlite-walx"), archive, nullptr},
      {folder.File("a.sqlite.wal"), archive, nullptr},
      {folder.File("sub/a.sqlite-wal"), archive, nullptr},
      {folder.File("real/a.sqlite-wal"), link, nullptr},
      // Writing a character device read as an input loses nothing.
      {"/dev/null", "/dev/null", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<InputClash> clash = ClashWithInputs(c.output, {folder.File("pass.kss"), c.input});
    if (c.companion == nullptr) {
      EXPECT_FALSE(clash.has_value()) << c.output;
      continue;
    }
    ASSERT_TRUE(clash.has_value()) << c.output;
    EXPECT_EQ(clash->input, c.input) << c.output;
    EXPECT_EQ(clash->companion, c.companion) << c.output;
  }
  EXPECT_EQ(ClashText("a.sqlite-wal", {"a.sqlite", "write-ahead log"}),
            "not written: a.sqlite-wal is the write-ahead log of a.sqlite, which was read");
  EXPECT_EQ(ClashText("./pass.kss", {"pass.kss", {}}), "not written: ./pass.kss is pass.kss, which was read");
}

// "-" is standard input as an input and standard output as an output: two files, unless standard output
// was sent into the file standard input reads.
TEST(FileIdentity, DashIsStandardInputAsAnInputAndStandardOutputAsAnOutput) {
  TempFolder folder;
  const std::string log = folder.Write("pass.kss", "log");
  const std::string other = folder.Write("alarms.csv", "");
  const int saved_input = ::dup(STDIN_FILENO);
  const int saved_output = ::dup(STDOUT_FILENO);
  std::fflush(stdout);
  const auto redirect = [](int descriptor, const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    ::dup2(fd, descriptor);
    ::close(fd);
  };
  redirect(STDIN_FILENO, log, O_RDONLY);
  redirect(STDOUT_FILENO, other, O_WRONLY);
  const std::optional<InputClash> apart = ClashWithInputs("-", {"-"});
  redirect(STDOUT_FILENO, log, O_WRONLY | O_APPEND);
  const std::optional<InputClash> into_the_log = ClashWithInputs("-", {"-"});
  ::dup2(saved_input, STDIN_FILENO);
  ::dup2(saved_output, STDOUT_FILENO);
  ::close(saved_input);
  ::close(saved_output);

  EXPECT_FALSE(apart.has_value());
  ASSERT_TRUE(into_the_log.has_value());
  EXPECT_EQ(into_the_log->input, "-");
}

// /dev/stdout and its kin name a descriptor's open file, not a name in a folder.
TEST(FileIdentity, DescriptorFoldersAreSeenThroughLinks) {
  TempFolder folder;
  const std::string log = folder.Write("pass.kss", "log");
  std::filesystem::create_symlink("/dev/stdout", folder.File("out.csv"));
  struct Case {
    std::string path;
    int number;  // -1: names no descriptor
  };
  const Case cases[] = {
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/dev/fd/1", 1},
      {"/proc/self/fd/2", 2},
      {folder.File("out.csv"), 1},
      {"/dev/null", -1},
      {log, -1},
      {"-", -1},
      {folder.File("missing/out.csv"), -1},
  };
  for (const Case& c : cases) {
    const std::optional<DescriptorPath> descriptor = DescriptorNamedBy(c.path);
    EXPECT_EQ(descriptor ? descriptor->number : -1, c.number) << c.path;
    if (descriptor) {
      EXPECT_TRUE(descriptor->own) << c.path;
    }
  }
  EXPECT_TRUE(NamesStandardOutput("-"));
  EXPECT_TRUE(NamesStandardOutput("/dev/stdout"));
  EXPECT_FALSE(NamesStandardOutput("/dev/stderr"));
  EXPECT_FALSE(NamesStandardOutput(log));
}

}  // namespace
}  // namespace vorsta
