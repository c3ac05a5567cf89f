// The rows of the history and group charts taken from the record store, without Qt.
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

#include "chart/chart_data.h"
#include "test_logs.h"

namespace vorsta {

class ChartDataTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected labels are the characters after the eleven-character date and its space, at most
  // eight of them, so " UTC" is dropped, a cut-short time keeps what is left, and a text of eleven
  // characters or fewer gives an empty label.
  void TimeLabelIsTheTimeOfDay_data() {
    QTest::addColumn<QString>("time_text");
    QTest::addColumn<QString>("label");
    QTest::newRow("server log") << "2015-02-25 13:25:10 UTC"
                                << "13:25:10";
    QTest::newRow("no zone") << "2015-02-25 13:25:10"
                             << "13:25:10";
    QTest::newRow("cut short") << "2015-02-25 13:2"
                               << "13:2";
    QTest::newRow("eleven characters") << "2015-02-25 "
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void TimeLabelIsTheTimeOfDay() {
    QFETCH(QString, time_text);
    QFETCH(QString, label);
    QCOMPARE(QString::fromStdString(RowTimeLabel(time_text.toStdString())), label);
  }

  // Only the valid records count: slots of an earlier, longer load stay out of the chart.
  void RowsAreTheValidRecords() {
    // Two loads into one store: the first fills eight records with values in the thousands, so any
    // stale slot leaking into a chart would stand out.
    auto session = std::make_unique<Session>();
    test::FillStore(*session, 8, [](int n, int channel) { return n * 1000.0 + channel; });
    // The second, shorter load gives record n of channel c the value n + c / 1000 and puts a NaN
    // in channel 112 of record 2.
    test::FillStore(*session, 3, [](int n, int channel) {
      return channel == 112 && n == 2 ? std::numeric_limits<double>::quiet_NaN() : n + channel / 1000.0;
    });
    const HistoryChartRows history = BuildHistoryChartRows(session->store, 89);
    // 1.089, 2.089, 3.089 are n + 89 / 1000 for n = 1 to 3, so only the three records of the
    // second load appear.
    QCOMPARE(history.values, (std::vector<double>{1.089, 2.089, 3.089}));
    QCOMPARE(history.labels.back(), std::string("13:25:12"));
    const GroupChartRows group = BuildGroupChartRows(session->store, MagnetometerGroup::kFieldStrength);
    QCOMPARE(group.labels, (std::vector<std::string>{"1", "2", "3"}));
    // Series 0 is channel 110, the first of the group: 1 + 110 / 1000 = 1.11.
    QCOMPARE(group.series[0], (std::vector<double>{1.11, 2.11, 3.11}));
    // Series 2 is channel 112, and index 1 is record 2: the NaN keeps its place rather than being
    // dropped.
    QVERIFY(std::isnan(group.series[2][1]));
    QCOMPARE(BuildHistoryChartRows(session->store, 125).values.size(), size_t{0});
  }

  // Every channel is checked; outside the three ranges of four channels the group must be empty,
  // and a failure names the channel.
  void GroupOfEachChannel() {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const auto group = GroupOfChannel(channel);
      if (channel >= 110 && channel <= 113)
        QCOMPARE(group, MagnetometerGroup::kFieldStrength);
      else if (channel >= 117 && channel <= 120)
        QCOMPARE(group, MagnetometerGroup::kDirection);
      else if (channel >= 121 && channel <= 124)
        QCOMPARE(group, MagnetometerGroup::kCalibratedFieldStrength);
      else
        QVERIFY2(!group, qPrintable(QString::number(channel)));
    }
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ChartDataTest)
#include "chart_data_test.moc"
