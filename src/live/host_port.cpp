/*
 * Splits "HOST:PORT" or "[ADDRESS]:PORT" text into a host and a port number, and writes an
 * endpoint back in the same form, bracketing any host that holds a colon. Each refusal carries a
 * message that quotes the whole text.
 */
#include "live/host_port.h"

#include <charconv>

namespace vorsta {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

HostPortParse ParseHostPort(std::string_view text) {
  HostPortParse parsed;
  std::string_view host;
  std::string_view port;
  // After a leading bracket, the host is what lies before the first ']' and the port starts two
  // bytes past it: "[::1]:8001" gives host "::1" and port "8001".
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      parsed.error = Quoted(text) + " is not [ADDRESS]:PORT";
      return parsed;
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // The last colon: an IPv6 address without brackets has more than one, and is refused below.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
      parsed.error = Quoted(text) + " has no port: write HOST:PORT, for example localhost:8001";
      return parsed;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) {
      parsed.error = Quoted(text) + ": write an IPv6 address in brackets, for example [::1]:8001";
      return parsed;
    }
  }
  if (host.empty()) {
    parsed.error = Quoted(text) + " has no host";
    return parsed;
  }
  unsigned value = 0;
  const char* end = port.data() + port.size();
  const auto [ptr, ec] = std::from_chars(port.data(), end, value);
  // ptr != end refuses trailing text such as "80x", and the range check refuses 0 and values such
  // as 70000 that fit an unsigned but not a port.
  if (port.empty() || ec != std::errc() || ptr != end || value < 1 || value > 65535) {
    parsed.error = Quoted(text) + ": the port must be a number from 1 to 65535";
    return parsed;
  }
  parsed.endpoint.host = std::string(host);
  parsed.endpoint.port = static_cast<uint16_t>(value);
  return parsed;
}

std::string HostPortText(const HostPort& endpoint) {
  const bool bracket = endpoint.host.find(':') != std::string::npos;
  std::string text = bracket ? "[" + endpoint.host + "]" : endpoint.host;
  text += ':';
  text += std::to_string(endpoint.port);
  return text;
}

}  // namespace vorsta
