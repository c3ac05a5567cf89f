// The command line of vorsta-decode: logs in the order given (kind by content or forced),
// which exports to write, continuum files to merge, and the decimal separator. A bad command line gives an
// error text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ingest/read_summary.h"
#include "live/host_port.h"

namespace vorsta {

struct CliOptions {
  std::vector<LogFile> logs;  // by content unless --kiss or --serverlog named the kind
  bool write_csv = false;
  std::optional<int> tlm_record;  // 1-based record of the TLM report
  bool write_mag = false;
  std::optional<char> decimal_separator;     // none: the user's locale
  std::vector<std::string> continuum_files;  // merged in this order into cont.csv
  std::optional<HostPort> kiss_tcp;          // live session with this KISS TCP server instead of logs
  std::string record_path;                   // the live session's KISS log; empty: none
  bool retry = false;                        // a live session tries a lost connection again
  std::optional<std::string> archive;        // keep every beacon in this archive ("": the default one)
  std::string station;                       // the receiving station's name for the archive
  bool share = false;                        // a live session's beacon frames shared with SiDS servers
  bool check_limits = false;                 // --limits or --alarms: the load against the channel limits
  std::optional<std::string> limits_path;    // the limits file given; none: the user's or the default one
  std::string alarms_path;                   // the alarm list's CSV file; empty: none
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  CliOptions options;
  std::string error;  // empty when the command line is good
};

// args: the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vorsta
