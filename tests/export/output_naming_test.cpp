#include "export/output_naming.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

TEST(OutputNaming, BaseNameCutsOnlyTheExtensionOfTheFileName) {
  struct Case {
    const char* log_path;
    const char* base_name;
  };
  // The folder dots are the point: an output must never move out of the log's folder.
  const Case cases[] = {
      {"/logs/pass.kss", "/logs/pass"},
      {"/data.old/pass.kss", "/data.old/pass"},
      {"/data.old/pass", "/data.old/pass"},
      {"/data.old/pass.2015.log", "/data.old/pass.2015"},
      {"pass.KSS", "pass"},
      {"pass", "pass"},
      {"./pass.log", "./pass"},
      {"../a.b/c.d/pass_71146.log", "../a.b/c.d/pass_71146"},
      {"/logs/pass.", "/logs/pass"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogBaseName(c.log_path), c.base_name) << c.log_path;
}

TEST(OutputNaming, BackslashSeparatesFoldersOnWindowsOnly) {
#ifdef _WIN32
  EXPECT_EQ(LogBaseName("C:\\data.old\\pass.kss"), "C:\\data.old\\pass");
  EXPECT_EQ(LogBaseName("C:\\data.old\\pass"), "C:\\data.old\\pass");
#else
  // On POSIX a backslash is part of a file name.
  EXPECT_EQ(LogBaseName("C:\\data.old\\pass"), "C:\\data");
#endif
}

TEST(OutputNaming, ReportIsNamedAfterTheLog) {
  EXPECT_EQ(TlmReportPath("/logs/pass.kss"), "/logs/pass.tlm");
  EXPECT_EQ(TlmReportPath("/data.old/pass"), "/data.old/pass.tlm");
}

// In an output folder the files keep the log's name, never its folder; without one they stay beside it.
TEST(OutputNaming, OutputFolderTakesTheLogsNameOnly) {
  EXPECT_EQ(OutputBaseName("/logs.old/pass.2015.kss", "/home/op/Documents"), "/home/op/Documents/pass.2015");
  EXPECT_EQ(OutputBaseName("/logs/pass.kss", "/home/op/Documents/"), "/home/op/Documents/pass");
  EXPECT_EQ(OutputBaseName("/logs/pass.kss", ""), "/logs/pass");
}

}  // namespace
}  // namespace vorsta
