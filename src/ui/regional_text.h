// The user's regional settings for the value texts of the window: the decimal separator and the
// date text (short date, a blank, long time; the time left out at exactly midnight), by QLocale.
#pragma once

#include <QLocale>

#include "export/value_text.h"

namespace vorsta {

class RegionalDateFormatter : public DateFormatter {
 public:
  explicit RegionalDateFormatter(const QLocale& locale = QLocale());
  // UTF-8 text.
  std::string Format(const CivilTime& time) const override;

 private:
  QLocale locale_;
  QString time_format_;
};

// The locale's decimal separator when it is a single ASCII character, else ".".
char RegionalDecimalSeparator(const QLocale& locale = QLocale());

}  // namespace vorsta
