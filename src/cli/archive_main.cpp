// vorsta-archive: the telemetry archive from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "cli/archive_commands.h"
#include "cli/locale_decimal.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vorsta::ArchiveRunSettings settings{vorsta::DefaultArchiveLocation(),
                                            vorsta::LocaleDecimalSeparator()};
  return vorsta::RunArchiveCommand(args, settings, std::cout, std::cerr);
}
