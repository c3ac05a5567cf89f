/*
 * Parses HOST:PORT text into a host and a port, with one message for each way the text can be
 * refused, and checks that each accepted endpoint prints back to the very text it came from. Then
 * steps NextRetryDelay to show the reconnect wait doubling from a first delay up to a longest one.
 */
#include "live/host_port.h"

#include <gtest/gtest.h>

#include "live/retry_delay.h"

namespace vorsta {
namespace {

TEST(HostPortTest, GoodAndBadEndpoints) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused with the error
    uint16_t port;
    const char* error;
  };
  // IPv6 addresses come in brackets, which are dropped from the host; an unbracketed address with
  // several colons is refused, and the port must be a plain number from 1 to 65535, with no sign
  // or trailing letters.
  const Case cases[] = {
      {"localhost:8001", "localhost", 8001, ""},
      {"192.168.1.20:8100", "192.168.1.20", 8100, ""},
      {"[::1]:8001", "::1", 8001, ""},
      {"tnc.example.org:65535", "tnc.example.org", 65535, ""},
      {"localhost", nullptr, 0, "'localhost' has no port: write HOST:PORT, for example localhost:8001"},
      {":8001", nullptr, 0, "':8001' has no host"},
      {"[]:8001", nullptr, 0, "'[]:8001' has no host"},
      {"::1:8001", nullptr, 0, "'::1:8001': write an IPv6 address in brackets, for example [::1]:8001"},
      {"[::1]8001", nullptr, 0, "'[::1]8001' is not [ADDRESS]:PORT"},
      {"host:0", nullptr, 0, "'host:0': the port must be a number from 1 to 65535"},
      {"host:65536", nullptr, 0, "'host:65536': the port must be a number from 1 to 65535"},
      {"host:", nullptr, 0, "'host:': the port must be a number from 1 to 65535"},
      {"host:80x", nullptr, 0, "'host:80x': the port must be a number from 1 to 65535"},
      {"host:-1", nullptr, 0, "'host:-1': the port must be a number from 1 to 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HostPortParse parsed = ParseHostPort(c.text);
    EXPECT_EQ(parsed.error, c.error);
    if (c.host == nullptr) continue;
    EXPECT_EQ(parsed.endpoint.host, c.host);
    EXPECT_EQ(parsed.endpoint.port, c.port);
    // HostPortText puts the brackets back for "::1", so "[::1]:8001" comes back whole.
    EXPECT_EQ(HostPortText(parsed.endpoint), c.text) << "the text round-trips";
  }
}

TEST(RetryDelayTest, DoublesFromTheFirstUpToTheLongest) {
  using std::chrono::milliseconds;
  // Default delays: first 1000 ms, longest 30000 ms, as the expected list shows.
  const RetryDelays in_use;
  std::vector<milliseconds> delays;
  milliseconds delay{0};
  // Starting from zero gives the first delay; each later call doubles the last one, and 16000
  // would become 32000, so it is cut to 30000 and stays there.
  for (int i = 0; i < 8; ++i) delays.push_back(delay = NextRetryDelay(delay, in_use));
  const std::vector<milliseconds> expected = {milliseconds(1000),  milliseconds(2000),  milliseconds(4000),
                                              milliseconds(8000),  milliseconds(16000), milliseconds(30000),
                                              milliseconds(30000), milliseconds(30000)};
  EXPECT_EQ(delays, expected);
  // A first delay above the longest is cut to it.
  EXPECT_EQ(NextRetryDelay(milliseconds(0), {milliseconds(5000), milliseconds(2000)}), milliseconds(2000));
}

}  // namespace
}  // namespace vorsta
