/*
 * Tests BuildContinuumCsv, which writes each row of a ContinuumStore as a CR LF line in store
 * order. Also tests WriteContinuumCsv, which writes that text to a file and reports failure in a
 * WriteResult.
 */
#include "export/continuum_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorsta {
namespace {

TEST(ContinuumCsv, OneCrLfLinePerRowInStoreOrder) {
  ContinuumStore store;
  MergeContinuumText("2015-02-25 13:25:11;-88\n2015-02-25 13:25:10,-85.50,extra\n", store);
  MergeContinuumText("2015-02-25 13:25:11;-80.25\n", store);
  // The comma line is stored with a semicolon and without its extra field. The second merge raises
  // the level of 13:25:11 in its existing row, so that row stays first.
  EXPECT_EQ(BuildContinuumCsv(store), "2015-02-25 13:25:11;-80.25\r\n2015-02-25 13:25:10;-85.50\r\n");
  EXPECT_EQ(BuildContinuumCsv(ContinuumStore{}), "");
}

TEST(ContinuumCsv, WritesTheFileAndReportsAFolderThatIsMissing) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorsta_continuum_csv_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ContinuumStore store;
  MergeContinuumText("t;-85.5\r\n", store);

  const std::string path = (dir / kContinuumCsvName).string();
  const WriteResult written = WriteContinuumCsv(store, path);
  EXPECT_TRUE(written.ok) << written.error;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "t;-85.5\r\n");

  const std::string unwritable = (dir / "no such folder" / kContinuumCsvName).string();
  const WriteResult failed = WriteContinuumCsv(store, unwritable);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error, "");
  // A failed write leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(unwritable));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorsta
