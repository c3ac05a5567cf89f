#include "share/server_answer.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

using std::chrono::milliseconds;

TEST(ServerAnswer, VerdictOfEachStatus) {
  struct Case {
    int status;
    AnswerVerdict verdict;
  };
  // What a SiDS server means by its status: only 2xx takes the frame; only a 4xx other than 408 and
  // 429 refuses it for good; a busy, failing or moved server, and a status outside HTTP's classes,
  // is tried again.
  const Case cases[] = {
      {200, AnswerVerdict::kAcknowledged}, {201, AnswerVerdict::kAcknowledged},
      {204, AnswerVerdict::kAcknowledged}, {299, AnswerVerdict::kAcknowledged},
      {408, AnswerVerdict::kRetry},        {429, AnswerVerdict::kRetry},
      {500, AnswerVerdict::kRetry},        {502, AnswerVerdict::kRetry},
      {503, AnswerVerdict::kRetry},        {599, AnswerVerdict::kRetry},
      {400, AnswerVerdict::kRefused},      {401, AnswerVerdict::kRefused},
      {404, AnswerVerdict::kRefused},      {413, AnswerVerdict::kRefused},
      {499, AnswerVerdict::kRefused},      {301, AnswerVerdict::kRetry},
      {302, AnswerVerdict::kRetry},        {308, AnswerVerdict::kRetry},
      {100, AnswerVerdict::kRetry},        {600, AnswerVerdict::kRetry},
      {999, AnswerVerdict::kRetry},        {0, AnswerVerdict::kRetry},
  };
  for (const Case& c : cases) EXPECT_EQ(VerdictOfStatus(c.status), c.verdict) << c.status;
}

TEST(ServerAnswer, BackOffDoublesUpToHalfAnHour) {
  const ShareRetryDelays delays;
  const int64_t expected[] = {1000,  2000,   4000,   8000,   16000,   32000,
                              64000, 128000, 256000, 512000, 1024000, 1800000};
  for (int failures = 1; failures <= 12; ++failures) {
    EXPECT_EQ(RetryDelay(failures, delays).count(), expected[failures - 1]) << failures;
  }
  EXPECT_EQ(RetryDelay(1000000, delays), milliseconds(1800000));
  EXPECT_EQ(RetryDelay(0, delays), milliseconds(1000));
}

TEST(ServerAnswer, RetryAfterInSecondsOrAsDate) {
  const int64_t now = 1424870400000;  // Wed, 25 Feb 2015 13:20:00 GMT
  struct Case {
    const char* value;
    std::optional<int64_t> wait_ms;
  };
  const Case cases[] = {
      {"120", 120000},
      {" 7 ", 7000},
      {"0", 0},
      {"86400", 86400000},
      {"86401", 86400000},
      {"99999999999999999999", 86400000},
      {"Wed, 25 Feb 2015 13:20:30 GMT", 30000},
      {"Wed, 25 Feb 2015 13:19:00 GMT", 0},
      {"Thu, 26 Feb 2015 13:20:01 GMT", 86400000},
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RetryAfterMs(c.value, now), c.wait_ms) << c.value;
}

TEST(ServerAnswer, FirstLineKept) {
  struct Case {
    const char* body;
    const char* status_line;
    const char* line;
  };
  const Case cases[] = {
      {"{\"frame\": [\"invalid hex\"]}\n{more}", "HTTP/1.1 400 Bad Request",
       "{\"frame\": [\"invalid hex\"]}"},
      {"\r\n\r\n  Created  \r\n", "HTTP/1.1 201 Created", "Created"},
      {"", "HTTP/1.1 500 Internal Server Error\r\n", "HTTP/1.1 500 Internal Server Error"},
      {"tab\there\x01", "", "tab?here?"},
      // Escape sequences for the terminal: ESC, and CSI as a C1 character in UTF-8; other letters stay.
      {"\x1b]0;title\x07 \xc2\x9b"
       "2J \xc3\xa9t\xc3\xa9",
       "", "?]0;title? ?2J \xc3\xa9t\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerAnswerLine(c.body, c.status_line), c.line) << c.body;

  const std::string long_body = std::string(199, 'x') + "\xc3\xa9" + "tail";
  EXPECT_EQ(ServerAnswerLine(long_body, ""), std::string(199, 'x')) << "cut before a whole character";
}

}  // namespace
}  // namespace vorsta
