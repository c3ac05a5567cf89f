// What SIGINT and SIGTERM ask of vorsta-decode. While the work in hand watches for a stop (a log read
// block by block, with the archive's wait for another writer; a live session), the first signal asks it
// to end as at the end of its input, with its summary, and a second ends the program; at any other time
// (opening the archive, the exports, the limits) nothing would look, so the first signal ends the
// program at once. Either way no temporary output file stays behind.
#pragma once

#include <csignal>

namespace vorsta {

struct StopRequest {
  volatile std::sig_atomic_t requested = 0;  // set by the signal handler
  volatile std::sig_atomic_t watched = 0;    // set by the work while it looks at `requested`
};

}  // namespace vorsta
