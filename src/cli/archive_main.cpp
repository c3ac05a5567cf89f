// vorsta-archive: the telemetry archive from the command line.
#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "cli/archive_commands.h"

namespace {

// The user's decimal separator; the core takes it as a parameter and never reads the locale.
char LocaleDecimalSeparator() {
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && std::strlen(point) == 1) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vorsta::ArchiveRunSettings settings{vorsta::DefaultArchiveLocation(), LocaleDecimalSeparator()};
  return vorsta::RunArchiveCommand(args, settings, std::cout, std::cerr);
}
