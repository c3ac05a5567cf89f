// Logs and records for the window tests, built with the beacon encoder: KISS logs whose beacons
// carry their number in channel 1 (NumResets) and a reception time stamp one second apart.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "decode/session.h"
#include "ingest/civil_time.h"
#include "support/beacon_encoder.h"

namespace vorsta::test {

// 2015-02-25 13:25:10 UTC
inline constexpr int64_t kFirstBeaconMs = 1424870710000;

// first_ms: the first beacon's reception time, milliseconds since 1970-01-01 UTC.
inline std::vector<uint8_t> KissLogBytes(int beacons, int first_number = 1,
                                         int64_t first_ms = kFirstBeaconMs) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < beacons; ++i) {
    const auto stamp = EncodeKissTimeStamp(first_ms + int64_t{1000} * i);
    bytes.insert(bytes.end(), stamp.begin(), stamp.end());
    BeaconRawValues raw{};
    raw[0] = first_ms / 1000 + i;
    raw[1] = first_number + i;
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

inline std::string WriteFile(const QString& path, const std::vector<uint8_t>& bytes) {
  const std::string local = path.toStdString();
  std::ofstream out(local, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return local;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::string WriteKissLog(const QString& path, int beacons, int first_number = 1,
                                int64_t first_ms = kFirstBeaconMs) {
  return WriteFile(path, KissLogBytes(beacons, first_number, first_ms));
}

// Two passes a day apart, each in a log of its own in `folder`: day1.kss of 6 beacons numbered from 10,
// and a day later day2.kss of 4 numbered from 20.
struct TwoDayLogs {
  QString first;
  QString second;
};
inline TwoDayLogs WriteTwoDayLogs(const QString& folder) {
  const TwoDayLogs logs{folder + QStringLiteral("/day1.kss"), folder + QStringLiteral("/day2.kss")};
  WriteKissLog(logs.first, 6, 10);
  WriteKissLog(logs.second, 4, 20, kFirstBeaconMs + int64_t{86400} * 1000);
  return logs;
}

// Records straight into the store, as a load would leave them: value = f(record, channel).
template <typename ValueOf>
void FillStore(Session& session, int count, ValueOf value_of) {
  session.store.Reset();
  for (int n = 1; n <= count; ++n) {
    TelemetryRecord* record = session.store.Append();
    for (int channel = 0; channel < kChannelCount; ++channel) {
      record->value[static_cast<size_t>(channel)] = value_of(n, channel);
    }
    record->unix_time = kFirstBeaconMs / 1000 + n - 1;
    record->time_text = UtcFrameTimeText(*record->unix_time);
  }
}

}  // namespace vorsta::test
