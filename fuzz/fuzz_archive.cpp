// Arbitrary frames through one archive: the input, cut at each 0xC0, gives frames of any bytes with
// values of any bit pattern (NaN, infinities, signed zeros), a reception time or none, and one of two
// sources; each also goes through the archive sink, which decodes it when it is a beacon. Everything
// is kept, exported and must come back bit for bit, once per distinct frame, with the check finding
// nothing; then a pass, a dry run and both sources are forgotten, which must leave the archive empty
// and sound again. One archive in memory serves every input of the process.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_sink.h"
#include "archive/sqlite_store.h"
#include "export/channel_csv.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The process's archive, empty between inputs.
vorsta::ArchiveStore& Archive() {
  static std::unique_ptr<vorsta::ArchiveStore> store = [] {
    vorsta::ArchiveOpenResult opened = vorsta::OpenArchive(vorsta::kInMemoryArchive);
    Check(opened.store != nullptr);
    return std::move(opened.store);
  }();
  return *store;
}

int64_t Count(vorsta::ArchiveStore& store) {
  int64_t records = 0;
  Check(vorsta::ForEachRecord(store, {INT64_MIN / 2, INT64_MAX / 2},
                              [&](const vorsta::ArchivedBeacon&, const vorsta::TelemetryRecord&) {
                                ++records;
                                return true;
                              })
            .ok);
  return records;
}

void ExpectSound(vorsta::ArchiveStore& store) {
  const vorsta::CheckReport report = store.Check();
  Check(report.ok && report.problems.empty());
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
    beacon.reception.station = "fuzz";
    beacon.reception.source = !piece.empty() && piece.back() % 2 == 0 ? "fuzz" : "fuzz.log";

    vorsta::ReceivedFrame frame;
    frame.bytes = piece;
    frame.unix_time = beacon.reception.unix_time;
    frame.source = "fuzz.kss";
    sink.OnFrame(frame);
  }

  vorsta::ArchiveStore& store = Archive();
  const vorsta::KeepResult kept = store.Keep(beacons);
  Check(kept.ok);
  // The first keeping of each frame gave its values.
  std::map<std::vector<uint8_t>, const vorsta::BeaconToKeep*> first_of;
  for (const auto& beacon : beacons) first_of.emplace(beacon.frame, &beacon);
  Check(kept.summary.beacons_new == static_cast<int>(first_of.size()));
  Check(sink.Flush(store).ok);

  // They come back bit for bit (but the satellite position, which receptions may give).
  // One text for every input: a row of values near the largest double runs to some 40 kB.
  static std::string csv;
  csv.clear();
  vorsta::AppendAllChannelsCsvHeader(csv);
  int64_t records = 0;
  std::vector<uint8_t> bytes;
  const vorsta::StoreStatus status = vorsta::ForEachRecord(
      store, {INT64_MIN / 2, INT64_MAX / 2},
      [&](const vorsta::ArchivedBeacon& archived, const vorsta::TelemetryRecord& record) {
        ++records;
        vorsta::AppendAllChannelsCsvRow(csv, record, '.');
        Check(store.Frame(archived.id, bytes).ok);
        const auto it = first_of.find(bytes);
        Check(it != first_of.end());
        const auto& given = it->second->value;
        for (size_t c = 0; c < given.size(); ++c) {
          if (c == vorsta::kSatAzChannel || c == vorsta::kSatElChannel || c == vorsta::kSatIllumChannel)
            continue;
          Check(std::bit_cast<uint64_t>(given[c]) == std::bit_cast<uint64_t>(archived.value[c]) ||
                (given[c] != given[c] && archived.value[c] != archived.value[c]));
        }
        return true;
      });
  Check(status.ok);
  Check(records == static_cast<int64_t>(first_of.size()));
  ExpectSound(store);
  Check(vorsta::Trend(store, 26, {-100000, 400000}, 7).ok);

  // Forgetting: the first pass, a dry run that changes nothing, then both sources.
  const vorsta::PassesResult passes = vorsta::ListPasses(store, {INT64_MIN / 2, INT64_MAX / 2});
  Check(passes.ok);
  if (!passes.passes.empty()) {
    const vorsta::ForgetResult pass =
        store.Forget({vorsta::ForgetWhat::Kind::kPass, "", passes.passes.front().start}, false);
    Check(pass.ok && pass.receptions > 0);
    ExpectSound(store);
  }
  const int64_t left = Count(store);
  const vorsta::ForgetResult dry = store.Forget({vorsta::ForgetWhat::Kind::kStation, "fuzz", {}}, true);
  Check(dry.ok && Count(store) == left);
  for (const char* source : {"fuzz", "fuzz.log", "fuzz.kss"}) {
    Check(store.Forget({vorsta::ForgetWhat::Kind::kSource, source, 0}, false).ok);
  }
  Check(Count(store) == 0);
  ExpectSound(store);
  return 0;
}
