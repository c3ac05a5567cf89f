// The queue of beacons on their way to the archive's thread: transactions taken whole and in order, a
// full queue that splits a long log rather than lose a beacon, a live session's beacons beyond the
// capacity dropped and counted, and a cancelled load that wakes its waiting reader and keeps only the
// logs it read whole.
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "decode/beacon_sink.h"
#include "ingest/kiss_log_reader.h"
#include "test_logs.h"
#include "ui/keeping_queue.h"

namespace vorsta {

namespace {

// The beacons of a KISS log as a load decodes them, each with its record; value[1] is its number.
struct Beacons {
  std::vector<OwnedFrame> frames;
  std::vector<TelemetryRecord> records;
};

Beacons DecodedBeacons(int count) {
  Beacons beacons;
  RecordStore store;
  BeaconSink sink(store);
  sink.SetTap([&beacons](const ReceivedFrame& frame, const TelemetryRecord& record) {
    beacons.frames.push_back(OwnedFrame::CopyOf(frame));
    beacons.records.push_back(record);
  });
  ReadKissBytes(test::KissLogBytes(count), sink);
  return beacons;
}

std::vector<double> Numbers(const std::vector<BeaconToArchive>& taken) {
  std::vector<double> numbers;
  for (const BeaconToArchive& beacon : taken) numbers.push_back(beacon.record.value[1]);
  return numbers;
}

}  // namespace

class KeepingQueueTest : public QObject {
  Q_OBJECT

 private slots:
  void TransactionsAreTakenWholeAndInOrder() {
    const Beacons beacons = DecodedBeacons(5);
    int ready = 0;
    KeepingQueue queue(100, KeepingQueue::WhenFull::kWait, [&ready] { ++ready; });
    for (int i = 0; i < 3; ++i) QVERIFY(queue.Push(beacons.frames[i].View(), beacons.records[i]));
    QVERIFY(queue.TakeTransaction().empty());  // the log is not read to its end yet
    queue.EndTransaction();
    for (int i = 3; i < 5; ++i) QVERIFY(queue.Push(beacons.frames[i].View(), beacons.records[i]));
    queue.Close();
    QCOMPARE(ready, 2);
    const std::vector<BeaconToArchive> first = queue.TakeTransaction();
    QCOMPARE(Numbers(first), (std::vector<double>{1, 2, 3}));
    // The copy outlives the frame it was made of, byte for byte.
    QCOMPARE(first[0].frame.bytes, beacons.frames[0].bytes);
    QCOMPARE(first[0].frame.time_text, std::string("2015-02-25 13:25:10 UTC"));
    QCOMPARE(queue.Waiting(), size_t{5});
    queue.Release(first.size());
    QCOMPARE(Numbers(queue.TakeTransaction()), (std::vector<double>{4, 5}));
    QVERIFY(queue.IsFinished());
    QVERIFY(!queue.Push(beacons.frames[0].View(), beacons.records[0]));
  }

  // A load waits for room; a full queue hands its beacons on before the log ends.
  void AFullQueueSplitsALongLogAndTheLoadWaits() {
    const Beacons beacons = DecodedBeacons(5);
    KeepingQueue queue(2, KeepingQueue::WhenFull::kWait, {});
    std::atomic<int> pushed = 0;
    std::thread load([&] {
      for (int i = 0; i < 5; ++i) {
        queue.Push(beacons.frames[i].View(), beacons.records[i]);
        ++pushed;
      }
      queue.Close();
    });
    std::vector<double> kept;
    while (kept.size() < 5) {
      const std::vector<BeaconToArchive> taken = queue.TakeTransaction();
      QVERIFY(taken.size() <= 2);
      QVERIFY(pushed <= static_cast<int>(kept.size() + 2));
      for (double number : Numbers(taken)) kept.push_back(number);
      queue.Release(taken.size());
      if (taken.empty()) std::this_thread::yield();
    }
    load.join();
    QCOMPARE(kept, (std::vector<double>{1, 2, 3, 4, 5}));
    QCOMPARE(queue.Dropped(), int64_t{0});
  }

  // A live session never waits: beyond the capacity its beacons are dropped and counted.
  void ALiveSessionDropsAndCountsWhatDoesNotFit() {
    const Beacons beacons = DecodedBeacons(5);
    KeepingQueue queue(3, KeepingQueue::WhenFull::kDrop, {});
    int accepted = 0;
    for (int i = 0; i < 5; ++i) accepted += queue.Push(beacons.frames[i].View(), beacons.records[i]) ? 1 : 0;
    QCOMPARE(accepted, 3);
    QCOMPARE(queue.Dropped(), int64_t{2});
    QCOMPARE(queue.Received(), int64_t{5});
    QCOMPARE(queue.Waiting(), size_t{3});
  }

  // Cancelled, a load waiting for room goes on at once; the log it was reading is not kept, those read
  // whole before it are.
  void ACancelWakesTheLoadAndDropsTheUnreadLog() {
    const Beacons beacons = DecodedBeacons(5);
    KeepingQueue queue(3, KeepingQueue::WhenFull::kWait, {});
    queue.Push(beacons.frames[0].View(), beacons.records[0]);
    queue.EndTransaction();
    queue.Push(beacons.frames[1].View(), beacons.records[1]);
    queue.Push(beacons.frames[2].View(), beacons.records[2]);
    std::atomic<bool> returned = false;
    std::thread load([&] {
      queue.Push(beacons.frames[3].View(), beacons.records[3]);  // full: waits
      returned = true;
    });
    // That the push waits cannot be awaited: a short while in which it would have returned.
    QTest::qWait(50);
    QVERIFY(!returned);
    queue.Cancel();
    load.join();
    QCOMPARE(Numbers(queue.TakeTransaction()), (std::vector<double>{1}));
    QVERIFY(queue.TakeTransaction().empty());
    QVERIFY(queue.IsFinished());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::KeepingQueueTest)
#include "keeping_queue_test.moc"
