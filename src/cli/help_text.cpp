/*
 * Returns the full --help text of vorsta-decode as one raw string literal. It covers both usage
 * forms, how LOGs are recognized and kept from being overwritten, every option, the live KISS TCP
 * mode and the exit statuses.
 */
#include "cli/help_text.h"

namespace vorsta {

// The literal has static storage, so the returned string_view stays valid for the whole program.
// Because the literal is raw, the quotes and backslashes inside it print exactly as written.
std::string_view HelpText() {
  // The first two lines match kUsageLine in help_text.h, and a change to one belongs in the other
  // too. The exit statuses described here follow ExitStatus in limits_check.h, where 3 for a red
  // limit is returned even when 1 would also apply.
  return R"(usage: vorsta-decode [options] LOG...
       vorsta-decode --kiss-tcp HOST:PORT [--record FILE] [--retry] [--share] [options]

Decodes the VORSTA beacons of KISS logs and server logs and writes the exports of
the VORSTA Telemetry Decoder. All LOGs form one load, read in the order given: the
records of every LOG follow one another, and the satellite position of the last
KISS info frame applies to the beacons after it in its own log.

A LOG is read as what it holds, whatever its name: a KISS log (FEND framing) or a
server log ("YYYY-MM-DD hh:nn:ss HEX" lines, any one character between time and
hex); a file that is neither is not read. - reads standard input; it, a pipe or a
FIFO is judged from the blocks its own reading takes, so it is read once. LOGs
are only ever read, and no export is written over one of them, the archive or a
file SQLite keeps beside it (ARCHIVE-wal, -shm, -journal). A file is written
beside its name and renamed into place; a device or a FIFO is written in place.

Options (in any order, anywhere among the LOGs):
  --kiss FILE       read FILE as a KISS log, whatever its name
  --serverlog FILE  read FILE as a server log, whatever its name
  --csv             write all_vorsta.csv in the current folder: every record with
                    all 125 channels, values with two decimals
  --tlm N           write the TLM report of record N (1 = the first record of the
                    load) beside the last LOG: its name without the extension,
                    then .tlm
  --mag             write the five magnetometer files beside the last LOG:
                    NAME_mag.csv and NAME_mag_xm/_xp/_ym/_yp.csv
  --continuum FILE  merge the continuum file FILE (time stamp and RF level per
                    line) into cont.csv in the current folder; repeat it for
                    more files, merged in the order given (for each time stamp
                    the greatest level is kept); no LOG is needed for it
  --archive LOC     keep every beacon in the telemetry archive LOC as well (a file,
                    or a PostgreSQL connection; "" for the default archive
                    ~/.local/share/vorsta/archive.sqlite): each log in one
                    transaction, a live session every second
  --station NAME    the receiving station's name, kept with each reception
                    (default: the station set with 'vorsta-archive station
                    NAME', else "unknown")
  --limits[=FILE]   check every record against the channel limits of FILE (a
                    next argument ending in .yaml or .yml is taken as FILE),
                    else of ~/.config/vorsta/limits.yaml, else of the default
                    limits installed with the program; a summary of the
                    violations per channel goes to standard error
  --alarms FILE     write the alarm list as CSV to FILE (- for standard output,
                    which then holds it alone): every record and channel in a
                    yellow or red state, with time, value, limit and state;
                    implies --limits
  --decimal C       decimal separator of the numbers in the files, for example
                    . or , (default: the one of the locale, LC_NUMERIC)
  -h, --help        show this text and exit
  --version         show the program name and version and exit
  --                every argument after it is a LOG

A summary of every LOG goes to standard error; each file written is named on
standard output (on standard error with --alarms -). Exit status: 0 when every
LOG was read and every file written, 1 when a LOG, the limits file could not be
read or a file not written (the rest is still done), 2 for a bad command line,
3 when a channel reached a red limit (with --limits or --alarms; before 1).

Live decoding from a TNC or soundmodem that serves KISS over TCP (direwolf
listens on port 8001, other soundmodems on 8100):
  --kiss-tcp HOST:PORT  connect to the KISS server at HOST:PORT (a name or an
                    address; an IPv6 address in brackets: [::1]:8001) and
                    decode its beacons as they come, instead of LOGs
  --record FILE     append every byte received to the KISS log FILE (not -:
                    standard output holds the beacon lines), as it comes;
                    open it later like any KISS log. --tlm and --mag
                    name their files after it (without it: vorsta_live)
  --retry           when the connection cannot be made or is lost, try again
                    after 1 s, then 2, 4 ... up to 30 s, until stopped
  --share           share every beacon frame with a reception time with the
                    SiDS server set with 'vorsta-archive share' (SatNOGS DB
                    unless another is set), as it comes: queued in the archive
                    of --archive (else the default archive) and sent once; at
                    the end what waits is sent for at most 10 s, the rest
                    waits for a later run. Refused at start, naming what is
                    missing, unless sharing is on and the satellite number,
                    call sign and position are set
Each beacon gives one line on standard output as it arrives: record number,
frame time (the clock at reception, or the time stamp the stream sent before
the beacon), the date of the satellite clock, battery voltage, current and
temperature, and the Y- internal temperature, numbers with the --decimal
separator. The connection's state, the summary and the files written go to
standard error. The session ends when the server closes the connection (with
--retry: only when stopped) or on Ctrl-C (SIGINT) or SIGTERM; then --csv, --tlm
and --mag are written as for LOGs.
Exit status: 0 for a clean end, 1 when the server cannot be reached (without
--retry), the record log or a file could not be written, or --share cannot
share (frames a SiDS server did not take yet are no failure: they wait in the
archive), 3 when a channel of
the session reached a red limit.
)";
}

}  // namespace vorsta
