// vorsta-archive: the telemetry archive from the command line.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "cli/archive_commands.h"
#include "cli/argument_passwords.h"
#include "cli/locale_decimal.h"
#include "ingest/output_file.h"
#include "ingest/settings_file.h"

int main(int argc, char** argv) {
  // A reader that went away (vorsta-archive ... | head) fails the writes to standard output, no more: an
  // import goes on to its end.
  std::signal(SIGPIPE, SIG_IGN);
  // An export stopped by SIGINT or SIGTERM leaves no temporary file; a transaction in progress is rolled
  // back by the archive itself.
  vorsta::RemoveTempFilesAndEndOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  vorsta::HideArgumentPasswords(argc, argv, "vorsta-archive", std::cerr);
  const vorsta::ArchiveRunSettings settings{vorsta::DefaultArchiveLocation(),
                                            vorsta::LocaleDecimalSeparator(), vorsta::UserSettingsPath()};
  return vorsta::RunArchiveCommand(args, settings, std::cout, std::cerr);
}
