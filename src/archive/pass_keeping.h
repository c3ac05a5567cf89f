// Passes kept as they form: the pass table (start, end, beacons, stations, sources) holds every pass
// of the archive's timed beacons (no more than kPassGapSeconds apart), and a keep brings it up to date
// in its own transaction by deriving again only the passes near the times it changed: a late beacon
// may join two passes into one, a forgotten one split a pass in two. Listing passes and opening one
// then never read the beacons. Shared by the back ends; PassStore is how each keeps the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/archive_store.h"

namespace vorsta {

struct PassRow {
  int64_t start = 0;  // the first and last beacon time, UTC seconds
  int64_t end = 0;
  int64_t beacons = 0;
  std::string stations;  // the stations' names, sorted, comma-separated; unknown stations left out
  int64_t sources = 0;   // source files (or TNC connections) that gave its beacons
};

// A reception of a timed beacon, as a pass is derived from them.
struct TimedReception {
  int64_t time = 0;  // the beacon's time
  int64_t beacon = 0;
  std::string_view station;
  int64_t source = 0;
};

class PassStore {
 public:
  virtual ~PassStore() = default;
  // The passes that end at or after `from` and begin at or before `to`.
  virtual std::string PassesNear(int64_t from, int64_t to, std::vector<PassRow>& passes) = 0;
  // The receptions of the beacons of [from, to] that have a time (not "without time"), in time order.
  virtual std::string TimedReceptions(int64_t from, int64_t to,
                                      const std::function<void(const TimedReception&)>& reception) = 0;
  virtual std::string ReplacePasses(std::span<const PassRow> old_passes,
                                    std::span<const PassRow> new_passes) = 0;
};

// What a keep or a forget changed, to bring the pass table up to date around it. The receptions of
// beacons new in this transaction are known whole; where only such beacons lie near a change (an
// import of new passes), the passes are derived from them without reading the archive again.
class PassChanges {
 public:
  // A beacon new to the archive, placed as given, with its first reception.
  void AddNew(const PeriodBeacon& placed, std::string_view station, int64_t source);
  bool IsNew(int64_t beacon) const { return fresh_.count(beacon) != 0; }
  // A further reception of a beacon new in this transaction; `now` is the beacon as it is after it.
  void AddToNew(const PeriodBeacon& now, std::string_view station, int64_t source);
  // A beacon kept before gained or lost a reception at this time, moved from or to it, or went.
  void Touch(int64_t time) { touched_.push_back(time); }
  // Brings the pass table up to date.
  std::string Write(PassStore& store);

 private:
  struct Fresh {
    PeriodBeacon beacon;
    std::vector<std::pair<std::string, int64_t>> receptions;  // station, source
  };
  std::map<int64_t, Fresh> fresh_;
  std::vector<int64_t> touched_;
};

// The passes of receptions handed over in time order.
class PassBuilder {
 public:
  void Add(const TimedReception& reception);
  std::vector<PassRow> Finish();

 private:
  void EndPass();

  std::vector<PassRow> passes_;
  std::set<std::string, std::less<>> stations_;
  std::set<int64_t> sources_;
  int64_t last_beacon_ = 0;
};

// The passes of the table whose span meets [range.from, range.to), as the archive's interface gives them.
std::string ReadPasses(PassStore& store, const TimeRange& range, std::vector<Pass>& passes);

// The problems of a pass table against the passes derived from the beacons.
void ComparePasses(std::span<const PassRow> kept, std::span<const PassRow> derived,
                   const std::function<void(std::string)>& problem);

// "QZ4LMN,QZ9XQ" as a list.
std::vector<std::string> SplitStations(std::string_view stations);

}  // namespace vorsta
