#include "ingest/file_identity.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorsta
