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
#include "ingest/output_file.h"
#include "ingest/settings_file.h"
#include "ingest/station_setting.h"
#include "vorsta_version.h"

namespace {

// Set by SIGINT or SIGTERM: a live session then ends as cleanly as at the end of its stream, a load
// of logs ends with its summary.
volatile std::sig_atomic_t stop_requested = 0;

// A second signal, while the exports are written, ends the program at once, without temporary files.
extern "C" void RequestStop(int signal) {
  if (stop_requested != 0) {
    vorsta::RemoveTempFilesOnSignal(signal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  stop_requested = 1;
}

// Without SA_RESTART, so that the signal also ends the wait for the socket at once.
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
    return vorsta::RunLiveDecode(options, decimal_separator, stop_requested, std::cout, std::cerr,
                                 vorsta::UserSettingsPath());
  }
  return vorsta::RunDecode(options, decimal_separator, stop_requested, std::cout, std::cerr);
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
