// vorsta-decode: the batch decoder over the same core as the window.
#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/decode_run.h"
#include "cli/help_text.h"

namespace {

// The user's decimal separator; the core takes it as a parameter and never reads the locale.
char LocaleDecimalSeparator() {
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    // A separator of more than one byte (UTF-8 locales of some languages) cannot be written as one.
    if (point != nullptr && std::strlen(point) == 1) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vorsta::ParsedCommandLine parsed = vorsta::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "vorsta-decode: " << parsed.error << '\n'
              << vorsta::kUsageLine << "Try 'vorsta-decode --help' for more information.\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << vorsta::HelpText();
    return 0;
  }
  const char decimal_separator =
      parsed.options.decimal_separator ? *parsed.options.decimal_separator : LocaleDecimalSeparator();
  return vorsta::RunDecode(parsed.options, decimal_separator, std::cout, std::cerr);
}
