// vorsta-archive alarms: the violations of channel limits over the archive's beacons of a time range.
// Each limited channel's values go through the limits core in time order, so that persistence runs
// along the channel's series across passes and stations, and a run that began before the range
// carries into it. Beacons kept without time are in no alarm list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "limits/channel_limits.h"
#include "limits/channel_watch.h"

namespace vorsta {

// One value of the archive in a yellow or red state.
struct ArchiveAlarm {
  int channel = 0;
  StreamAlarm alarm;
};

struct ArchiveAlarmsScan {
  bool ok = false;
  std::string error;
  int64_t beacons = 0;  // the beacons with a time in the range
};

// The alarms of the beacons of [range.from, range.to) against the set, handed on span of time by
// span of time in time order (at one time, channels in catalogue order), so that the list of an
// archive of any size takes the memory of one span; `alarms` returns false to stop.
ArchiveAlarmsScan ScanArchiveAlarms(ArchiveStore& store, const LimitSet& set, const TimeRange& range,
                                    const std::function<bool(std::span<const ArchiveAlarm>)>& alarms);

struct AlarmsRequest {
  std::optional<int64_t> from;        // none: from the first beacon
  std::optional<int64_t> to;          // none: to the last
  std::optional<std::string> set;     // none: the file's active set
  std::optional<std::string> limits;  // none: the user's limits file, else the default one
  char decimal_separator = '.';
};

// Reads the limits, then opens the archive (only then: a limits file that cannot be used needs no
// server) and writes the alarm list to out, a summary to err. Exit status 3 when a red limit was
// violated, 1 when the limits file or the archive cannot be used, 2 for a set the file lacks.
int RunAlarms(const AlarmsRequest& request, const std::function<ArchiveOpenResult()>& open_archive,
              std::ostream& out, std::ostream& err);

}  // namespace vorsta
