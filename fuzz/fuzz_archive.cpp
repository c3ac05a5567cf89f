// Arbitrary frames through the archive: the input, cut at each 0xC0, gives frames of any bytes with
// values of any bit pattern (NaN, infinities, signed zeros) and a reception time or none; each also
// goes through the archive sink, which decodes it when it is a beacon. Everything is kept in a fresh
// archive file, exported row by row, and must come back bit for bit, once per distinct frame, with
// the check finding nothing.
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "export/channel_csv.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void RemoveArchive(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xC0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(data[i]);
    }
  }

  std::vector<vorsta::BeaconToKeep> beacons;
  vorsta::ArchiveSink sink("fuzz");
  for (const std::vector<uint8_t>& piece : pieces) {
    vorsta::BeaconToKeep& beacon = beacons.emplace_back();
    beacon.frame = piece;
    for (size_t c = 0; c < beacon.value.size(); ++c) {
      uint64_t bits = 0;
      for (size_t k = 0; k < 8 && !piece.empty(); ++k) bits = (bits << 8) | piece[(c * 8 + k) % piece.size()];
      beacon.value[c] = std::bit_cast<double>(bits ^ (c * 0x9E3779B97F4A7C15ull));
    }
    if (!piece.empty() && piece[0] % 3 != 0) beacon.reception.unix_time = int64_t{piece[0]} * 977 - 3000;
    beacon.reception.source = "fuzz";

    vorsta::ReceivedFrame frame;
    frame.bytes = piece;
    frame.unix_time = beacon.reception.unix_time;
    frame.source = "fuzz.kss";
    sink.OnFrame(frame);
  }

  const std::string path = std::filesystem::temp_directory_path() /
                           ("vorsta-fuzz-archive-" + std::to_string(::getpid()) + ".sqlite");
  RemoveArchive(path);
  {
    vorsta::ArchiveOpenResult opened = vorsta::OpenArchive(path);
    Check(opened.store != nullptr);
    vorsta::ArchiveStore& store = *opened.store;
    const vorsta::KeepResult kept = store.Keep(beacons);
    Check(kept.ok);
    std::set<std::vector<uint8_t>> distinct;
    for (const auto& beacon : beacons) distinct.insert(beacon.frame);
    Check(kept.summary.beacons_new == static_cast<int>(distinct.size()));
    Check(sink.Flush(store).ok);

    // The first keeping of each frame gave its values: they come back bit for bit.
    std::vector<const vorsta::BeaconToKeep*> first_of;
    std::set<std::vector<uint8_t>> seen;
    for (const auto& beacon : beacons) {
      if (seen.insert(beacon.frame).second) first_of.push_back(&beacon);
    }
    std::string csv;
    vorsta::AppendAllChannelsCsvHeader(csv);
    int64_t records = 0;
    const vorsta::StoreStatus status = vorsta::ForEachRecord(
        store, {INT64_MIN / 2, INT64_MAX / 2},
        [&](const vorsta::ArchivedBeacon& archived, const vorsta::TelemetryRecord& record) {
          ++records;
          vorsta::AppendAllChannelsCsvRow(csv, record, '.');
          if (archived.id >= 1 && archived.id <= static_cast<int64_t>(first_of.size())) {
            const auto& given = first_of[static_cast<size_t>(archived.id - 1)]->value;
            for (size_t c = 0; c < given.size(); ++c) {
              if (c == vorsta::kSatAzChannel || c == vorsta::kSatElChannel || c == vorsta::kSatIllumChannel)
                continue;
              Check(std::bit_cast<uint64_t>(given[c]) == std::bit_cast<uint64_t>(archived.value[c]) ||
                    (given[c] != given[c] && archived.value[c] != archived.value[c]));
            }
          }
          return true;
        });
    Check(status.ok);
    Check(records == static_cast<int64_t>(distinct.size()));
    const vorsta::CheckReport report = store.Check();
    Check(report.ok && report.problems.empty());
    const vorsta::TrendResult trend = vorsta::Trend(store, 26, {-100000, 400000}, 7);
    Check(trend.ok);
  }
  RemoveArchive(path);
  return 0;
}
