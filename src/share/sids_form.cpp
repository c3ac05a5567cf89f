#include "share/sids_form.h"

#include <array>
#include <charconv>
#include <cmath>

#include "ingest/civil_time.h"

namespace vorsta {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The number with a fixed count of decimals and a full stop, whatever the process's locale.
std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  // A value that rounds to zero is written without a sign.
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  return text;
}

// Degrees as SiDS writes a coordinate: the magnitude, then the hemisphere letter. A value that
// rounds to zero takes the positive letter.
std::string Coordinate(double degrees, char positive, char negative) {
  const std::string magnitude = Fixed(std::fabs(degrees), 5);
  const bool zero = magnitude.find_first_not_of("0.") == std::string::npos;
  return magnitude + (degrees < 0 && !zero ? negative : positive);
}

void AppendEncoded(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0f];
    }
  }
}

}  // namespace

std::string SidsTimestamp(int64_t unix_ms) {
  // Floor division, so that a time before 1970 still counts its milliseconds forward.
  int64_t seconds = unix_ms / 1000;
  int64_t millis = unix_ms % 1000;
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  const auto date = UnixTimeToDate(static_cast<double>(seconds));
  if (!date) return {};
  std::string text = IsoDateTimeText(*date);
  text[10] = 'T';
  text += '.';
  text += static_cast<char>('0' + millis / 100);
  AppendTwoDigits(text, static_cast<int>(millis % 100));
  text += 'Z';
  return text;
}

std::string SidsLongitude(double degrees) { return Coordinate(degrees, 'E', 'W'); }

std::string SidsLatitude(double degrees) { return Coordinate(degrees, 'N', 'S'); }

std::string SidsHex(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0f];
  }
  return text;
}

SidsFields SidsFormFields(const FrameToShare& frame, const ShareSettings& settings,
                          std::string_view version) {
  SidsFields fields;
  fields.emplace_back("noradID", std::to_string(settings.norad_id.value_or(0)));
  fields.emplace_back("source", settings.call_sign);
  fields.emplace_back("timestamp", SidsTimestamp(frame.received_ms));
  fields.emplace_back("frame", SidsHex(frame.bytes));
  fields.emplace_back("locator", "longLat");
  fields.emplace_back("longitude", SidsLongitude(settings.longitude.value_or(0)));
  fields.emplace_back("latitude", SidsLatitude(settings.latitude.value_or(0)));
  if (frame.azimuth) fields.emplace_back("azimuth", Fixed(*frame.azimuth, 2));
  if (frame.elevation) fields.emplace_back("elevation", Fixed(*frame.elevation, 2));
  fields.emplace_back("version", std::string(version));
  return fields;
}

std::string FormEncoded(const SidsFields& fields) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty()) text += '&';
    AppendEncoded(text, name);
    text += '=';
    AppendEncoded(text, value);
  }
  return text;
}

std::string SidsRequestUrl(const std::string& server, const SidsFields& fields) {
  // A normalized server URL has no fragment, so the query is the URL's end.
  const char separator = server.find('?') == std::string::npos ? '?' : '&';
  const bool ends_query = !server.empty() && (server.back() == '?' || server.back() == '&');
  return ends_query ? server + FormEncoded(fields) : server + separator + FormEncoded(fields);
}

}  // namespace vorsta
