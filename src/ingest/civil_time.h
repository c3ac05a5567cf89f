// Calendar dates from Unix seconds (proleptic Gregorian, UTC, no leap seconds), for the satellite
// clock channel and for reception time stamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsta {

struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// 1970-01-01 00:00:00 plus the seconds (rounded half to even); none outside the years 1..9999.
std::optional<CivilTime> UnixTimeToDate(double seconds);

// The date and time of whole seconds since 1970-01-01 00:00:00 UTC, in integers only.
CivilTime CivilTimeOfSeconds(int64_t seconds);

// "YYYY-MM-DD hh:nn:ss" of the time.
std::string IsoDateTimeText(const CivilTime& time);

// The frame time text of a reception time: "YYYY-MM-DD hh:nn:ss UTC"; empty outside years 1..9999.
std::string UtcFrameTimeText(int64_t unix_seconds);

// Seconds since 1970 of an exact "YYYY-MM-DD hh:mm:ss" UTC text (a leap second :60 counts as the
// next minute's first); none for any other text or an impossible date.
std::optional<int64_t> ParseUtcDateTime(std::string_view text);

// The two last decimal digits of value (0..99 as "00".."99"), as dates and times write them.
void AppendTwoDigits(std::string& out, int value);

// Half to even, independent of the floating-point environment.
double RoundHalfEven(double value);

}  // namespace vorsta
