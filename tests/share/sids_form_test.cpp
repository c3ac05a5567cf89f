#include "share/sids_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "share/share_queue.h"
#include "share/share_settings.h"
#include "support/beacon_encoder.h"

namespace vorsta {
namespace {

ShareSettings CompleteSettings() {
  ShareSettings settings;
  settings.enabled = true;
  settings.servers = {"http://127.0.0.1:9/api/telemetry/"};
  settings.norad_id = 99901;
  settings.call_sign = "QZ9XQ";
  settings.longitude = 8.95564;
  settings.latitude = 49.73145;
  return settings;
}

// The time stamp, coordinates and hex of the SiDS form; the examples of the convention first.
TEST(SidsForm, ValueTexts) {
  EXPECT_EQ(SidsTimestamp(1424870404000), "2015-02-25T13:20:04.000Z");
  EXPECT_EQ(SidsTimestamp(1424870404007), "2015-02-25T13:20:04.007Z");
  EXPECT_EQ(SidsTimestamp(1424870404999), "2015-02-25T13:20:04.999Z");
  EXPECT_EQ(SidsTimestamp(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(SidsTimestamp(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(SidsTimestamp(253402300800000), "");

  struct Coordinate {
    double degrees;
    const char* longitude;
    const char* latitude;
  };
  const Coordinate coordinates[] = {
      {8.95564, "8.95564E", "8.95564N"},    {-8.95564, "8.95564W", "8.95564S"},
      {49.73145, "49.73145E", "49.73145N"}, {-0.000001, "0.00000E", "0.00000N"},
      {-180, "180.00000W", "180.00000S"},   {0.123456, "0.12346E", "0.12346N"},
  };
  for (const Coordinate& c : coordinates) {
    EXPECT_EQ(SidsLongitude(c.degrees), c.longitude) << c.degrees;
    EXPECT_EQ(SidsLatitude(c.degrees), c.latitude) << c.degrees;
  }

  const uint8_t bytes[] = {0xa2, 0x00, 0x0f, 0xc0, 0xdb, 0x7e};
  EXPECT_EQ(SidsHex(bytes), "A2000FC0DB7E");
}

// The whole form of a frame with the satellite's direction, as the body carries it.
TEST(SidsForm, WholeForm) {
  const FrameToShare frame{{0x01, 0xfe}, 1424870404250, 123.456, -5.5};
  EXPECT_EQ(FormEncoded(SidsFormFields(frame, CompleteSettings(), "1.5")),
            "noradID=99901&source=QZ9XQ&timestamp=2015-02-25T13%3A20%3A04.250Z&frame=01FE&locator=longLat&"
            "longitude=8.95564E&latitude=49.73145N&azimuth=123.46&elevation=-5.50&version=1.5");
}

// Every byte a call sign or version could hold reaches the server as it was, in the body and the
// query string alike; an URL with a query of its own keeps it.
TEST(SidsForm, EncodingAndQueryString) {
  const SidsFields fields = {{"source", "QZ9XQ/p a&b=c+%"}, {"version", "1.5 \xc3\xa9"}};
  EXPECT_EQ(FormEncoded(fields), "source=QZ9XQ%2Fp%20a%26b%3Dc%2B%25&version=1.5%20%C3%A9");
  EXPECT_EQ(SidsRequestUrl("https://db.example.org/api/telemetry/", fields),
            "https://db.example.org/api/telemetry/?" + FormEncoded(fields));
  EXPECT_EQ(SidsRequestUrl("https://example.org/sids?key=1", fields),
            "https://example.org/sids?key=1&" + FormEncoded(fields));
}

TEST(ShareSettings, ServerUrls) {
  struct Case {
    const char* given;
    const char* url;  // empty: refused
  };
  const Case cases[] = {
      {"https://db.satnogs.org/api/telemetry/", "https://db.satnogs.org/api/telemetry/"},
      {"db.satnogs.org/api/telemetry/", "https://db.satnogs.org/api/telemetry/"},
      {"  HTTPS://DB.Example.org/sids  ", "https://db.example.org/sids"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"https://example.org/sids?key=1", "https://example.org/sids?key=1"},
      {"ftp://example.org/", ""},
      {"file:///etc/passwd", ""},
      {"https://user:secret@example.org/", ""},
      {"https://example.org/#part", ""},
      {"", ""},
      {"https://exa mple.org/", ""},
  };
  for (const Case& c : cases) {
    const ServerUrl url = NormalizeServerUrl(c.given);
    EXPECT_EQ(url.url, c.url) << c.given;
    EXPECT_EQ(url.error.empty(), *c.url != '\0') << c.given << ": " << url.error;
  }
  EXPECT_EQ(NormalizeServerUrl(kSatnogsDbTelemetryUrl).url, kSatnogsDbTelemetryUrl);
}

// A server URL as messages show it: a token in the query, a fragment and a password are secrets
// (SatNOGS-style token URLs, and the mistakes NormalizeServerUrl refuses with the URL in its message).
TEST(ShareSettings, ServerUrlShownWithoutItsSecrets) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://db.example.org/api/telemetry/?token=SECRET", "https://db.example.org/api/telemetry/"},
      {"https://db.example.org/api/telemetry/?token=SECRET#part", "https://db.example.org/api/telemetry/"},
      {"https://db.example.org/api/telemetry/#SECRET", "https://db.example.org/api/telemetry/"},
      {"https://db.example.org?token=SECRET", "https://db.example.org"},
      {"https://user:SECRET@db.example.org/sids?token=SECRET", "https://db.example.org/sids"},
      {"db.example.org/sids?token=SECRET", "db.example.org/sids"},
      {"http://127.0.0.1:8080/api/telemetry/", "http://127.0.0.1:8080/api/telemetry/"},
      {"https://db.example.org/users/@me", "https://db.example.org/users/@me"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownServerUrl(c.url), c.shown) << c.url;

  // A password typed as it is may hold the characters that end a URL's authority; every part of it
  // stays out of the message, which still names the server.
  for (const char* refused : {"ftp://db.example.org/?token=SECRET", "https://user:SECRET@db.example.org/",
                              "https://user:SEC/RET@db.example.org/", "https://user:SEC?RET@db.example.org/",
                              "https://user:SEC#RET@db.example.org/", "https://user:SEC@RET@db.example.org/",
                              "user:SEC/RET@db.example.org/sids", "ftp://user:SECRET@db.example.org/",
                              "https://user:SEC RET@db.example.org/"}) {
    const std::string error = NormalizeServerUrl(refused).error;
    EXPECT_FALSE(error.empty()) << refused;
    EXPECT_EQ(error.find("SEC"), std::string::npos) << error;
    EXPECT_EQ(error.find("RET"), std::string::npos) << error;
    EXPECT_NE(error.find("db.example.org"), std::string::npos) << error;
  }
  ShareSettings odd = CompleteSettings();
  odd.servers = {"db.example.org/sids?token=SECRET"};
  EXPECT_EQ(ShareSettingsProblem(odd).find("SECRET"), std::string::npos) << ShareSettingsProblem(odd);
}

// Nothing is shared until the station switched it on and set everything a server is told.
TEST(ShareSettings, WhatIsMissingIsSaid) {
  EXPECT_EQ(ShareSettingsProblem(CompleteSettings()), "");
  EXPECT_EQ(ShareSettingsProblem(ShareSettings{}), "sharing is switched off");

  struct Case {
    void (*change)(ShareSettings&);
    const char* problem;
  };
  const Case cases[] = {
      {[](ShareSettings& s) { s.enabled = false; }, "sharing is switched off"},
      {[](ShareSettings& s) { s.servers.clear(); }, "no server is set"},
      {[](ShareSettings& s) { s.servers = {"db.example.org/sids"}; }, "is not in its usual form"},
      {[](ShareSettings& s) { s.servers = {"ftp://db.example.org/"}; }, "begins with https://"},
      {[](ShareSettings& s) { s.norad_id.reset(); }, "no satellite number"},
      {[](ShareSettings& s) { s.norad_id = 0; }, "from 1 to 999999999"},
      {[](ShareSettings& s) { s.call_sign.clear(); }, "no call sign"},
      {[](ShareSettings& s) { s.call_sign = "QZ9 XQ"; }, "blanks or control characters"},
      {[](ShareSettings& s) { s.call_sign = "QZ9XQ\n"; }, "blanks or control characters"},
      {[](ShareSettings& s) { s.latitude.reset(); }, "position is not set"},
      {[](ShareSettings& s) { s.longitude = 180.5; }, "longitude must be"},
      {[](ShareSettings& s) { s.latitude = std::numeric_limits<double>::quiet_NaN(); }, "latitude must be"},
      {[](ShareSettings& s) { s.age_limit = std::chrono::seconds(0); }, "age limit"},
      {[](ShareSettings& s) { s.age_limit = std::chrono::days(100001); }, "at most 100000 days"},
      {[](ShareSettings& s) { s.max_requests_per_second = 0; }, "request rate"},
  };
  for (const Case& c : cases) {
    ShareSettings settings = CompleteSettings();
    c.change(settings);
    EXPECT_NE(ShareSettingsProblem(settings).find(c.problem), std::string::npos)
        << c.problem << " / " << ShareSettingsProblem(settings);
  }
}

// Only beacons with a reception time are shared; the satellite's direction only when an info frame
// gave one.
TEST(FrameForSharing, BeaconsWithReceptionTimeOnly) {
  const std::vector<uint8_t> beacon = EncodeBeaconFrame(BeaconRawValues{});
  ReceivedFrame frame;
  frame.bytes = beacon;
  EXPECT_FALSE(FrameForSharing(frame)) << "no reception time";

  frame.unix_time = 1424870404;
  const auto shared = FrameForSharing(frame);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->bytes, beacon);
  EXPECT_EQ(shared->received_ms, 1424870404000);
  EXPECT_FALSE(shared->azimuth);
  EXPECT_FALSE(shared->elevation);

  frame.position = {210.5, 12.25, 100, PositionSource::kReceived};
  const auto positioned = FrameForSharing(frame);
  ASSERT_TRUE(positioned);
  EXPECT_EQ(positioned->azimuth, 210.5);
  EXPECT_EQ(positioned->elevation, 12.25);

  const std::vector<uint8_t> other = EncodeAx25Header("APRS", 0, "QZ9XQ", 0);
  frame.bytes = other;
  EXPECT_FALSE(FrameForSharing(frame)) << "not a beacon";
}

}  // namespace
}  // namespace vorsta
