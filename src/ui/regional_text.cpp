/*
 * Turns a civil time into the locale's short date, followed by the locale's long time with its
 * zone field removed unless the time is exactly midnight, and picks the locale's decimal separator
 * when it fits one ASCII char. The formatter trims the time format once at construction and reuses
 * it for every Format call.
 */
#include "ui/regional_text.h"

#include <QDate>
#include <QTime>

namespace vorsta {

namespace {

// The satellite clock carries no time zone, so the zone field of the long time format goes.
QString WithoutTimeZone(const QString& format) {
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    // Letters inside quotes are kept as literal text; simplified() then collapses the blank the
    // dropped field leaves, so "HH:mm:ss t" becomes "HH:mm:ss".
    if (!quoted && c == QLatin1Char('t')) continue;
    result += c;
  }
  return result.simplified();
}

}  // namespace

RegionalDateFormatter::RegionalDateFormatter(const QLocale& locale)
    : locale_(locale), time_format_(WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))) {}

std::string RegionalDateFormatter::Format(const CivilTime& t) const {
  const QDate date(t.year, t.month, t.day);
  QString text = locale_.toString(date, QLocale::ShortFormat);
  // A time of exactly 00:00:00 gives the date alone.
  if (t.hour != 0 || t.minute != 0 || t.second != 0) {
    text += QLatin1Char(' ') + locale_.toString(QTime(t.hour, t.minute, t.second), time_format_);
  }
  return text.toStdString();
}

char RegionalDecimalSeparator(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  // A separator of several characters or outside ASCII cannot fit one char, so "." stands in for
  // it.
  if (separator.size() == 1 && separator.at(0).unicode() < 0x80) return separator.at(0).toLatin1();
  return '.';
}

}  // namespace vorsta
