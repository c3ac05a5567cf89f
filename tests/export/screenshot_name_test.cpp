#include "export/screenshot_name.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

TEST(ScreenshotName, PictureIsNamedAfterTheLogsFileName) {
  struct Case {
    const char* image_path;
    const char* log_path;
    const char* picture_path;
  };
  // A KISS log and a server log name their pictures alike; "kss" elsewhere in the path, dots in
  // folders and the case of an extension never change the name.
  const Case cases[] = {
      {"/shots/", "/logs/pass.kss", "/shots/vorsta_pass.bmp"},
      {"/shots/", "/logs/sat.log", "/shots/vorsta_sat.bmp"},
      {"/shots/", "/logs/pass_71146.log", "/shots/vorsta_pass_71146.bmp"},
      {"/kss/", "/kss.logs/kss_pass.kss", "/kss/vorsta_kss_pass.bmp"},
      {"/shots/", "/logs/pass.KSS", "/shots/vorsta_pass.bmp"},
      {"/shots/", "/logs/passlog", "/shots/vorsta_passlog.bmp"},
      {"/shots/", "/data.old/pass", "/shots/vorsta_pass.bmp"},
      {"/shots/", "/logs/pass.2015.log", "/shots/vorsta_pass.2015.bmp"},
      {"/shots/", "/logs/pass.", "/shots/vorsta_pass.bmp"},
      {"/shots/", "pass.kss", "/shots/vorsta_pass.bmp"},
      {"/my shots/", "/logs/my pass.kss", "/my shots/vorsta_my pass.bmp"},
      {"/shots/", "", "/shots/vorsta.bmp"},
      {"/shots/", "/logs/", "/shots/vorsta.bmp"},
      {"/shots/", "/logs/.kss", "/shots/vorsta.bmp"},
      // The folder prefix is used as it is: the configuration gives it its separator.
      {"/shots", "/logs/pass.kss", "/shotsvorsta_pass.bmp"},
      {"", "/logs/pass.kss", "vorsta_pass.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenshotPath(c.image_path, c.log_path, ScreenshotFormat::kBmpForConverter), c.picture_path)
        << c.image_path << " " << c.log_path;
  }
}

// The program's own pictures are PNG files of the same name.
TEST(ScreenshotName, PngPictureHasTheSameNameEndingInPng) {
  EXPECT_EQ(ScreenshotPath("/shots/", "/logs/pass.2015.kss", ScreenshotFormat::kPng),
            "/shots/vorsta_pass.2015.png");
  EXPECT_EQ(ScreenshotFileName("", ScreenshotFormat::kPng), "vorsta.png");
}

TEST(ScreenshotName, BackslashSeparatesFoldersOnWindowsOnly) {
#ifdef _WIN32
  EXPECT_EQ(ScreenshotFileName("C:\\logs\\pass.kss", ScreenshotFormat::kBmpForConverter), "vorsta_pass.bmp");
  EXPECT_EQ(ScreenshotFileName("C:\\logs.old\\sat", ScreenshotFormat::kBmpForConverter), "vorsta_sat.bmp");
#else
  EXPECT_EQ(ScreenshotFileName("C:\\logs\\pass.kss", ScreenshotFormat::kBmpForConverter),
            "vorsta_C:\\logs\\pass.bmp");
#endif
}

}  // namespace
}  // namespace vorsta
