// conf.ini as any editor or accident leaves it: arbitrary bytes applied to the defaults. A screenshot
// folder set by the file always ends in a separator, and applying the text in two parts cut at a line
// end gives what the whole text gives (the last occurrence of a key wins).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/app_config.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorsta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  AppConfig whole;
  whole.image_path = WithFinalSeparator("default");
  ApplyConfigText(text, whole);
  Check(!whole.image_path.empty() && whole.image_path.back() == WithFinalSeparator("").back());

  if (size == 0) return 0;
  const size_t cut = text.find('\n', data[0] % size);
  if (cut == std::string_view::npos) return 0;
  AppConfig parts;
  parts.image_path = WithFinalSeparator("default");
  ApplyConfigText(text.substr(0, cut + 1), parts);
  ApplyConfigText(text.substr(cut + 1), parts);
  Check(parts.image_path == whole.image_path);
  Check(parts.screenshot_button_visible == whole.screenshot_button_visible);
  return 0;
}
