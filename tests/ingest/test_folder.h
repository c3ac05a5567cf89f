// A fresh folder under the system's temporary folder for one test, removed with everything in it,
// and the small file helpers the reader tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace vorsta {

class TestFolder {
 public:
  // The folder name joins the suite name, the test name and a random number, so each test and each
  // repeated run gets its own folder.
  TestFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / (std::string("vorsta-") + info->test_suite_name() + "-" +
                                                      info->name() + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  // Owner permissions are restored first, so remove_all can still delete the tree after a test has
  // taken them away. Errors land in an error_code and are ignored, so the destructor does not
  // throw.
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so that one object alone removes the folder.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Binary mode keeps line ends byte for byte, and an existing file is replaced; write errors are
  // not reported.
  std::string Write(const std::string& name, std::string_view content) const {
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
  }
  std::string Write(const std::string& name, std::span<const uint8_t> content) const {
    return Write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
  }

 private:
  std::filesystem::path path_;
};

// Returns every byte as it stands; a file that cannot be opened gives an empty string.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vorsta
