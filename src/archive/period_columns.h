// The archive's storage shape, the same for every back end: beacons are kept in day-long periods, and
// a period as one or more pieces that follow each other in time. A piece is the list of its beacons
// (id, time, how the time is known) in time order and one column of values per channel, so that a
// trend reads one channel of each piece and a pass reads the piece or two that hold it. Here: the
// columns in memory, the merge rule of a further reception, and the plan that decides which pieces a
// transaction writes; a back end stores pieces as its database does best (PieceStore).
//
// Layouts measured for it (1,000,000 beacons, 60 a pass, a pass every 100 min; bench/archive_bench.cpp
// prints the figures of the chosen one):
//   SQLite, a day in pieces of packed columns:      1,276 bytes a beacon, trend 25 ms, import 82,000/s CPU
//   SQLite, a row of 125 REAL columns a beacon:     1,384 bytes a beacon, one channel of all 1,679 ms
//   SQLite, 125 doubles in one BLOB a beacon:       1,384 bytes a beacon, one channel of all 2,113 ms
//   PostgreSQL, an hour a row of float8[] a channel: 1,911 bytes a beacon, trend 862 ms, listing
//     passes 9.6 s, month of one channel 274 ms (100,000 beacons: values 1,308 bytes a beacon)
//   PostgreSQL, a day a row of float8[] a channel (lz4 by TOAST): values 567 bytes a beacon, one
//     channel of everything read by the server in 10 ms (100,000 beacons); as chosen below, at
//     1,000,000: 1,426 bytes a beacon, trend 142 ms (596 ms with the whole result buffered by libpq
//     and every piece's time list sent each time), passes 35 ms, a pass opened in 17 ms at most, a
//     month of one channel averaged per hour 38 ms through vorsta.channel_series and 188 ms through
//     the view (each beacon's place in its piece kept for the view; searched for in the piece's list
//     instead: 520 ms at 100,000 beacons)
// Chosen: days in pieces for both; columns packed in SQLite (it compresses nothing), float8[] arrays
// in PostgreSQL (compressed by the server and read by dashboards in plain SQL).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_store.h"

namespace vorsta {

inline constexpr int64_t kPeriodSeconds = 86400;

// The period of a time, rounding down for times before 1970 as well.
constexpr int64_t PeriodOf(int64_t time) {
  return time >= 0 ? time / kPeriodSeconds : -((-time - 1) / kPeriodSeconds) - 1;
}

// Beacons in time order (then by id) and their channels, column by column. Finding a beacon by id
// and taking one out cost the same however many the columns hold.
class PeriodColumns {
 public:
  std::vector<PeriodBeacon> beacons;
  std::array<std::vector<double>, kChannelCount> values;

  size_t Size() const { return beacons.size() - removed_; }
  bool Empty() const { return Size() == 0; }
  void Clear();
  void Add(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value);
  void Append(const PeriodColumns& more);
  std::optional<size_t> Find(int64_t id);
  // Takes the beacon out (its place stays empty until Sort) and gives its channels.
  std::array<double, kChannelCount> Remove(size_t index);
  // Drops the places of removed beacons and restores time order.
  void Sort();
  // Hands each beacon in the range to the callback, in order, filled into `beacon`; false when the
  // callback asked to stop. The columns must be sorted.
  bool ForEachBeacon(const TimeRange& range, ArchivedBeacon& beacon,
                     const std::function<bool(const ArchivedBeacon&)>& callback) const;

 private:
  std::unordered_map<int64_t, size_t> index_;  // built on the first Find
  bool indexed_ = false;
  size_t removed_ = 0;
};

// A kept piece of a period.
struct PieceRow {
  int64_t id = 0;
  int64_t first_time = 0;
  int64_t last_time = 0;
  int64_t count = 0;
};

// How a back end keeps pieces, inside the transaction of a keep. Errors come back as text.
class PieceStore {
 public:
  virtual ~PieceStore() = default;
  // The pieces of a period in time order.
  virtual std::string ListPieces(int64_t period, std::vector<PieceRow>& pieces) = 0;
  // Appends the piece's beacons and channels to columns.
  virtual std::string LoadPiece(const PieceRow& piece, PeriodColumns& columns) = 0;
  virtual std::string DeletePiece(const PieceRow& piece) = 0;
  // Writes sorted columns as a new piece of the period.
  virtual std::string WritePiece(int64_t period, const PeriodColumns& columns) = 0;
};

// A reception of a beacon some of whose receptions are forgotten, in the order they were kept.
struct ReceptionLeft {
  std::optional<int64_t> time;
  SatellitePosition position;
  bool forgotten = false;
};

// What the receptions left give a beacon by the merge rule: whether any is left, the earliest time
// left, and the satellite position of the first left that knows one.
struct Leftover {
  bool remaining = false;
  std::optional<int64_t> earliest;
  SatellitePosition position;
};
Leftover WhatIsLeft(std::span<const ReceptionLeft> receptions);

// What a keep does to the periods it touches: new beacons, and further receptions of kept ones.
class PeriodChanges {
 public:
  explicit PeriodChanges(PieceStore& store) : store_(store) {}

  // A beacon new to the archive.
  std::string AddNew(const PeriodBeacon& beacon, const std::array<double, kChannelCount>& value);
  // A further reception of a kept beacon, by the merge rule: the first reception that knows the
  // satellite position gives it to a beacon that had none (channels 114..116), and an earlier
  // reception time moves the beacon, across periods if need be. `known` becomes the beacon as it is.
  std::string ApplyReception(PeriodBeacon& known, const Reception& reception);
  // A kept beacon some of whose receptions were forgotten: taken out when none is left (remaining
  // false), else placed again by what is left (the earliest reception time left, else its satellite
  // clock) and given the satellite position of the first reception left that knows one (or none).
  // `known` becomes the beacon as it is.
  std::string Reshape(PeriodBeacon& known, bool remaining, std::optional<int64_t> earliest,
                      const SatellitePosition& position);
  // Writes what changed: new beacons after every kept one of their period go in a piece of their
  // own (merged with the last pieces once a period has several, while the older is no more than twice
  // the size of the newer), so that a period has a few pieces and each beacon is rewritten a few times
  // at most. Anything else rewrites the period as one piece.
  std::string Write();

 private:
  struct Change {
    std::vector<PieceRow> pieces;  // as kept, in order
    PeriodColumns added;           // new beacons, while the period is not loaded
    bool loaded = false;
    PeriodColumns all;  // every beacon of the period, once loaded
  };
  Change* Period(int64_t period, std::string& error);
  Change* Loaded(int64_t period, std::string& error);
  std::string WriteAppended(int64_t period, Change& change);

  PieceStore& store_;
  std::map<int64_t, Change> periods_;
};

}  // namespace vorsta
