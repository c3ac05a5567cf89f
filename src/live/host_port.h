// The address of a KISS TCP server as the user writes it: "HOST:PORT", with an IPv6 address in
// brackets ("[::1]:8001"). HOST is a name or an address; PORT is 1..65535. Bad text gives an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorsta {

struct HostPort {
  std::string host;
  uint16_t port = 0;
};

struct HostPortParse {
  HostPort endpoint;
  std::string error;  // empty when the text is good
};

HostPortParse ParseHostPort(std::string_view text);

// "host:port", or "[host]:port" when the host holds a colon (IPv6).
std::string HostPortText(const HostPort& endpoint);

}  // namespace vorsta
