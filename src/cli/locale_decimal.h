// The user's decimal separator (LC_NUMERIC), read once by the command-line programs' main(): the core
// takes it as a parameter and never reads the locale. The process locale is set back to "C".
#pragma once

#include <clocale>
#include <cstring>

namespace vorsta {

inline char LocaleDecimalSeparator() {
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    // A separator of more than one byte (UTF-8 locales of some languages) cannot be written as one.
    if (point != nullptr && std::strlen(point) == 1) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace vorsta
