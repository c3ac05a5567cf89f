// vorsta-decode: the batch decoder over the same core as the window.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/argument_passwords.h"
#include "cli/cli_options.h"
#include "cli/decode_run.h"
#include "cli/help_text.h"
#include "cli/live_run.h"
#include "cli/locale_decimal.h"
#include "cli/stop_request.h"
#include "ingest/output_file.h"
#include "ingest/settings_file.h"
#include "ingest/station_setting.h"
#include "vorsta_version.h"

namespace {

vorsta::StopRequest stop;

// The first signal while the work watches for it asks it to stop; any other ends the program at once,
// without temporary files (see StopRequest).
extern "C" void RequestStop(int signal) {
  if (stop.requested != 0 || stop.watched == 0) {
    vorsta::RemoveTempFilesOnSignal(signal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  stop.requested = 1;
}

// Without SA_RESTART, so that the signal also ends the wait for a socket, a FIFO or a pipe at once.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) try {
  // A reader that went away (vorsta-decode ... | head) fails the writes to standard output, no more.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  vorsta::HideArgumentPasswords(argc, argv, "vorsta-decode", std::cerr);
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
  if (parsed.options.version) {
    std::cout << "vorsta-decode " << vorsta::kVersion << '\n';
    return 0;
  }
  vorsta::CliOptions options = parsed.options;
  if (options.archive &&
      !vorsta::SettleStation(options.station, vorsta::UserSettingsPath(), "vorsta-decode", std::cerr)) {
    return 1;
  }
  const char decimal_separator =
      options.decimal_separator ? *options.decimal_separator : vorsta::LocaleDecimalSeparator();
  CatchStopSignals();
  if (options.kiss_tcp) {
    // A live session looks at the stop request throughout.
    stop.watched = 1;
    return vorsta::RunLiveDecode(options, decimal_separator, stop.requested, std::cout, std::cerr,
                                 vorsta::UserSettingsPath());
  }
  return vorsta::RunDecode(options, decimal_separator, stop, std::cout, std::cerr);
} catch (const std::bad_alloc&) {
  std::fputs("vorsta-decode: out of memory\n", stderr);
  return 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "vorsta-decode: %s\n", error.what());
  return 1;
} catch (...) {
  std::fputs("vorsta-decode: unexpected error\n", stderr);
  return 1;
}
