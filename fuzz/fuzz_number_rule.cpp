// Number fields of info frames and continuum files from any source. The value is never infinite, a
// text without a digit is 0 or missing (NaN, for "inf" and "nan"), and blanks around the text or a
// character that cannot continue a number after it change nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ingest/number_rule.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = vorsta::NumberRule(text);
  Check(!std::isinf(value));
  if (text.find_first_of("0123456789") == std::string_view::npos) Check(value == 0 || std::isnan(value));
  Check(std::isnan(value) ==
        (vorsta::LeadingNumber(text).has_value() && std::isnan(*vorsta::LeadingNumber(text))));

  const auto same = [value](double other) {
    return other == value || (std::isnan(other) && std::isnan(value));
  };
  Check(same(vorsta::NumberRule(" \t\n" + std::string(text) + "\n \t")));
  Check(same(vorsta::NumberRule(std::string(text) + ";x")));
  return 0;
}
