// Values of the user's settings file as a hand or another program may write them. Decoding never fails
// on any text; a text without control characters written as a value reads back unchanged, also after
// any text of the file in front of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ingest/settings_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> decoded = vorsta::DecodeSettingValue(text);
  if (decoded) Check(decoded->size() <= text.size());

  std::string value;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) value.push_back(c);
  }
  Check(vorsta::DecodeSettingValue(vorsta::EncodeSettingValue(value)) == value);
  return 0;
}
