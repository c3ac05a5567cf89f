/*
 * Tests BuildMagnetometerFiles, which derives five CSV files from a base path. One combined file
 * places the four panels side by side in centigauss, and each panel gets its own file that adds
 * the direction. WriteExports writes the same five files when magnetometer_files is set. It names
 * them after the log path without its extension and returns one WriteResult per file, in the same
 * order.
 */
#include "export/magnetometer_files.h"

#include <gtest/gtest.h>

#include <limits>

#include "export/exports.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

// One record whose panel X- reads (0.5, 0.1234, -0.01) Gauss with F 0.51 and direction -45.5, and
// whose panel Y+ reads (1, 2, 3) with F 4 and direction 120; the time text carries blanks.
void FillRecord(TelemetryRecord& record) {
  // Zeroing first makes every channel not set here read as 0. Channel 76 is then made missing; the
  // panel files show it as the x of panel X+.
  record.value.fill(0);
  record.time_text = " 2015-02-25 13:25:10 UTC ";
  record.value[82] = 0.5;
  record.value[83] = 0.1234;
  record.value[84] = -0.01;
  record.value[110] = 0.51;
  record.value[117] = -45.5;
  record.value[73] = 1;
  record.value[74] = 2;
  record.value[75] = 3;
  record.value[113] = 4;
  record.value[120] = 120;
  record.value[76] = std::numeric_limits<double>::quiet_NaN();
}

class MagnetometerFiles : public testing::Test {
 protected:
  // Each test of the fixture starts with exactly one record, filled by FillRecord.
  void SetUp() override { FillRecord(*store_.Append()); }
  RecordStore store_;
};

TEST(MagnetometerFilesOfNoRecord, FiveFilesBesideTheLog) {
  RecordStore store;
  // The dot in the folder name stays, and the suffixes are appended to the base as given.
  const std::vector<MagnetometerFile> files = BuildMagnetometerFiles(store, "/data.old/pass", '.');
  ASSERT_EQ(files.size(), 5u);
  // The files come in a fixed order: combined, then X-, X+, Y- and Y+.
  const char* paths[] = {"/data.old/pass_mag.csv", "/data.old/pass_mag_xm.csv", "/data.old/pass_mag_xp.csv",
                         "/data.old/pass_mag_ym.csv", "/data.old/pass_mag_yp.csv"};
  const char* headers[] = {
      "timestamp;X- mag_x;X- mag_y;X- mag_z;X- F;;X+ mag_x;X+ mag_y;X+ mag_z;X+ F;;"
      "Y- mag_x;Y- mag_y;Y- mag_z;Y- F;;Y+ mag_x;Y+ mag_y;Y+ mag_z;Y+ F",
      "timestamp;X- mag_x;X- mag_y;X- mag_z;X- F;X- dir",
      "timestamp;X+ mag_x;X+ mag_y;X+ mag_z;X+ F;X+ dir",
      "timestamp;Y- mag_x;Y- mag_y;Y- mag_z;Y- F;Y- dir",
      "timestamp;Y+ mag_x;Y+ mag_y;Y+ mag_z;Y+ F;Y+ dir",
  };
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].path, paths[i]);
    EXPECT_EQ(files[i].content, std::string(headers[i]) + "\r\n") << "with no record only the header";
  }
}

TEST_F(MagnetometerFiles, CombinedLineHasTheFourPanelsSideBySideInCentigauss) {
  const std::vector<MagnetometerFile> files = BuildMagnetometerFiles(store_, "pass", '.');
  const std::vector<std::string> lines = CrLfLines(files[0].content);
  ASSERT_EQ(lines.size(), 2u);
  // The combined line trims the time text, carries no direction, and multiplies each value by 100.
  // For example, 0.5 Gauss gives 50, 0.1234 gives 12.34, -0.01 gives -1, and F 0.51 gives 51.
  EXPECT_EQ(lines[1], "2015-02-25 13:25:10 UTC;50;12.34;-1;51;;;0;0;0;;0;0;0;0;;100;200;300;400");
  const std::vector<std::string> header = SplitFields(lines[0]);
  const std::vector<std::string> values = SplitFields(lines[1]);
  ASSERT_EQ(header.size(), 20u);
  ASSERT_EQ(values.size(), 20u);
  // An empty field separates the panels' groups of four. One timestamp, four groups of four and
  // three gaps make 20 fields.
  for (const size_t empty : {5u, 10u, 15u}) {
    EXPECT_EQ(header[empty], "");
    EXPECT_EQ(values[empty], "");
  }
}

TEST_F(MagnetometerFiles, PanelLinesKeepTheTimeTextAndAddTheDirectionUnscaled) {
  const std::vector<MagnetometerFile> files = BuildMagnetometerFiles(store_, "pass", '.');
  // Unlike the combined file, panel lines keep the blanks around the time text. They end with the
  // direction as stored: -45.5, not -4550.
  EXPECT_EQ(CrLfLines(files[1].content)[1], " 2015-02-25 13:25:10 UTC ;50;12.34;-1;51;-45.5");
  // Channel 76 is NaN, so the X+ x field is empty; the other X+ values are the zeros left by
  // FillRecord.
  EXPECT_EQ(CrLfLines(files[2].content)[1], " 2015-02-25 13:25:10 UTC ;;0;0;0;0") << "X+ x is missing";
  EXPECT_EQ(CrLfLines(files[4].content)[1], " 2015-02-25 13:25:10 UTC ;100;200;300;400;120");
}

TEST_F(MagnetometerFiles, DecimalSeparatorIsTheCallers) {
  const std::vector<MagnetometerFile> files = BuildMagnetometerFiles(store_, "pass", ',');
  EXPECT_EQ(CrLfLines(files[1].content)[1], " 2015-02-25 13:25:10 UTC ;50;12,34;-1;51;-45,5");
}

// The five files through the export path, named after the log base + ".kss".
ExportRequest MagnetometerRequest(const std::string& base) {
  ExportRequest request;
  request.magnetometer_files = true;
  // With this log path, the exporter's file paths match those BuildMagnetometerFiles gives for the
  // base, as WritesAllFiveAndNamesEach checks.
  request.log_path = base + ".kss";
  return request;
}

TEST_F(MagnetometerFiles, WritesAllFiveAndNamesEach) {
  TempFolder folder;
  const std::string base = folder.File("pass");
  const std::vector<WriteResult> results = WriteExports(store_, MagnetometerRequest(base));
  const std::vector<MagnetometerFile> files = BuildMagnetometerFiles(store_, base, '.');
  // There is one result per file, paired by index with the built files.
  ASSERT_EQ(results.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_TRUE(results[i].ok) << results[i].error;
    EXPECT_EQ(results[i].path, files[i].path);
    EXPECT_EQ(ReadWholeFile(files[i].path), files[i].content) << files[i].path;
  }
}

TEST_F(MagnetometerFiles, AFailureWritesNoneOfTheFiles) {
  TempFolder folder;
  // Nothing creates the folder named missing, so every one of the five writes must fail.
  const std::string base = folder.File("missing/pass");
  const std::vector<WriteResult> results = WriteExports(store_, MagnetometerRequest(base));
  ASSERT_EQ(results.size(), 5u);
  for (const WriteResult& result : results) EXPECT_FALSE(result.ok) << result.path;
  // The first error names the path of the combined file.
  EXPECT_NE(results[0].error.find(base + "_mag.csv"), std::string::npos) << results[0].error;
}

}  // namespace
}  // namespace vorsta
