// The Trend tab over an archive file that the test fills itself: every pass drawn at every zoom, however
// far apart and however narrow on screen; the tooltip names the beacons under the pointer and the
// caption the first and last beacon in view.
#include <QCompleter>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "support/beacon_encoder.h"
#include "ui/archive_controller.h"
#include "ui/regional_text.h"
#include "ui/trend_tab.h"

namespace vorsta {

namespace {

// 2016-03-14 10:00:00 UTC
constexpr int64_t kFirstPass = 1457949600;
constexpr int64_t kDay = 86400;
constexpr int kBatteryVolt = 26;

struct PassToKeep {
  int64_t start = 0;
  int beacons = 1;
  int64_t spacing = 10;  // seconds between its beacons
  double volt = 8.05;    // Battery Volt of its first beacon; the next two 0.01 and 0.02 more, and so on
  std::string station = "QZ9XQ";
};

// Keeps the passes in a new archive file; empty when kept, else the error.
std::string KeepPasses(const std::string& location, const std::vector<PassToKeep>& passes) {
  ArchiveOpenResult opened = OpenArchive(location);
  if (!opened.store) return opened.error;
  std::vector<BeaconToKeep> beacons;
  int number = 0;
  for (const PassToKeep& pass : passes) {
    for (int i = 0; i < pass.beacons; ++i) {
      const int64_t time = pass.start + pass.spacing * i;
      BeaconRawValues raw{};
      raw[0] = time;
      raw[1] = ++number;  // the frames differ: each is a beacon of its own
      BeaconToKeep& beacon = beacons.emplace_back();
      beacon.frame = EncodeBeaconFrame(raw);
      for (double& value : beacon.value) value = 0;
      beacon.value[0] = static_cast<double>(time);
      beacon.value[1] = number;
      beacon.value[kBatteryVolt] = pass.volt + 0.01 * (i % 3);
      beacon.reception = {time, pass.station, "passes.kss", SourceKind::kKissLog, {}};
    }
  }
  const KeepResult kept = opened.store->Keep(beacons);
  return kept.ok ? std::string() : kept.error;
}

// Whether the chart shows the trend's colour in the pixel columns around x, as drawn on screen: the
// line or a mark, at least half covering a pixel; the pale band of the min/max alone is not enough.
bool DrawnNear(const QImage& image, const QRect& plot, int x) {
  for (int column = x - 1; column <= x + 1; ++column) {
    if (column < plot.left() || column > plot.right()) continue;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      const QColor pixel = image.pixelColor(column, y);
      if (pixel.red() < 160 && pixel.green() < 160 && pixel.blue() - pixel.red() > 50) return true;
    }
  }
  return false;
}

}  // namespace

class TrendTabTest : public QObject {
  Q_OBJECT

 private:
  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_{'.', &date_formatter_};
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ArchiveController> archive_;
  std::unique_ptr<TrendTab> trend_;

  // A trend tab on screen over an archive of these passes, drawing Battery Volt over the whole archive.
  void ShowTrendOf(const std::vector<PassToKeep>& passes) {
    const QString location = dir_->filePath(QStringLiteral("archive.sqlite"));
    const std::string error = KeepPasses(location.toStdString(), passes);
    QVERIFY2(error.empty(), error.c_str());
    archive_ = std::make_unique<ArchiveController>(nullptr);
    archive_->UseSettingsFile(dir_->filePath(QStringLiteral("vorsta.ini")));
    archive_->SetLocationChooser([location](const QString&) { return std::optional<QString>(location); });
    archive_->ChooseLocation();
    QTRY_VERIFY(archive_->IsIdle());
    trend_ = std::make_unique<TrendTab>(*archive_, style_);
    trend_->resize(1100, 400);
    trend_->SetChannel(kBatteryVolt);
    trend_->show();
    QVERIFY(QTest::qWaitForWindowExposed(trend_.get()));
    QTRY_VERIFY(!trend_->IsFetching() && trend_->Rows().Size() > 0);
  }

  // The passes' starts that the chart leaves blank, as dates.
  QStringList PassesNotDrawn(const std::vector<PassToKeep>& passes) const {
    QCustomPlot* chart = trend_->Chart();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = chart->toPixmap(chart->width(), chart->height(), 1.0).toImage();
    const QRect plot = chart->axisRect()->rect();
    QStringList blank;
    for (const PassToKeep& pass : passes) {
      const double middle =
          static_cast<double>(pass.start) + static_cast<double>(pass.spacing) * (pass.beacons - 1) / 2.0;
      const int x = static_cast<int>(std::lround(chart->xAxis->coordToPixel(middle)));
      if (!DrawnNear(image, plot, x))
        blank.append(QDateTime::fromSecsSinceEpoch(pass.start, Qt::UTC).toString(Qt::ISODate));
    }
    return blank;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  void cleanup() {
    trend_.reset();
    archive_.reset();
  }

  // Its own chooser, by a part of the name; Battery Volt before anything is chosen.
  void ChannelChooserCompletesNames() {
    ShowTrendOf({{kFirstPass, 3}});
    TrendTab fresh(*archive_, style_);
    QCOMPARE(fresh.Channel(), kBatteryVolt);
    QCOMPARE(fresh.ChannelChooser()->currentText(), QStringLiteral("Battery Volt"));
    QCompleter* completer = trend_->ChannelChooser()->completer();
    completer->setCompletionPrefix(QStringLiteral("bus volt"));
    QStringList offered;
    for (int i = 0; completer->setCurrentRow(i); ++i) offered.append(completer->currentCompletion());
    QVERIFY2(offered.contains(QStringLiteral("Battery Bus Volt")),
             qPrintable(offered.join(QLatin1Char(','))));
    // A text that names no channel leaves the channel as it was.
    trend_->ChannelChooser()->setEditText(QStringLiteral("no such channel"));
    QTest::keyClick(trend_->ChannelChooser(), Qt::Key_Return);
    QCOMPARE(trend_->Channel(), kBatteryVolt);
    trend_->ChannelChooser()->setEditText(QStringLiteral("Battery Temp"));
    QTest::keyClick(trend_->ChannelChooser(), Qt::Key_Return);
    QCOMPARE(trend_->Channel(), 28);
    QTRY_VERIFY(trend_->Message()->text().startsWith(QStringLiteral("Battery Temp (degC): 3 values")));
  }

  void TwoPassesAYearApartAreBothDrawn() {
    const std::vector<PassToKeep> passes = {{kFirstPass, 260, 10}, {kFirstPass + 365 * kDay, 260, 10}};
    ShowTrendOf(passes);
    const QStringList blank = PassesNotDrawn(passes);
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1Char(' '))));
  }

  void AThousandPassesOverAYearAreAllDrawn() {
    // Three passes a day seen from one station, a day in eleven without any: 1,000 passes, each far
    // narrower than a pixel, some alone in theirs.
    std::vector<PassToKeep> passes;
    for (int64_t day = 0; passes.size() < 1000; ++day) {
      if (day % 11 == 10) continue;
      for (const int64_t minute : {0, 95, 690}) {
        if (passes.size() == 1000) break;
        passes.push_back({kFirstPass + day * kDay + minute * 60, 2 + static_cast<int>(day % 2), 30,
                          7.9 + 0.0003 * static_cast<double>(passes.size())});
      }
    }
    ShowTrendOf(passes);
    const QStringList blank = PassesNotDrawn(passes);
    QVERIFY2(blank.isEmpty(), qPrintable(QString::number(blank.size()) + QStringLiteral(" passes blank: ") +
                                         blank.mid(0, 5).join(QLatin1Char(' '))));
  }

  void ToolTipNamesTheBeaconsUnderThePointer() {
    // 2016-03-14 10:00:00 to 12:38:20, a beacon every 100 s; another station a year later.
    const PassToKeep pass{kFirstPass, 96, 100, 8.05, "QZ9XQ"};
    const int64_t end = kFirstPass + 9500;
    ShowTrendOf({pass, {kFirstPass + 365 * kDay, 96, 100, 8.05, "DL0ABC"}});
    QCOMPARE(trend_->Message()->text(),
             QStringLiteral("Battery Volt (V): 192 values from 2016-03-14 10:00:00 UTC to "
                            "2017-03-14 12:38:20 UTC"));

    // Buckets of 6 h, the pass alone in the fourth.
    constexpr double kBucket = 6 * 3600;
    const double from = static_cast<double>(kFirstPass) - 3 * kBucket;
    trend_->Chart()->xAxis->setRange(from, from + trend_->Chart()->axisRect()->width() * kBucket);
    trend_->Refetch();
    QTRY_VERIFY(!trend_->IsFetching());
    QCOMPARE(trend_->Message()->text(),
             QStringLiteral(
                 "Battery Volt (V): 96 values from 2016-03-14 10:00:00 UTC to 2016-03-14 12:38:20 UTC"));

    const QString values = QStringLiteral("96 beacons\nmin 8.05 / mean 8.06 / max 8.07 V\nstations: QZ9XQ");
    struct Case {
      double pointer;
      const char* nearest;
    };
    for (const Case c : {Case{static_cast<double>(kFirstPass) - 3600, "2016-03-14 10:00:00 UTC\n"},
                         Case{static_cast<double>(kFirstPass) + 3020.5, "2016-03-14 10:50:00 UTC\n"},
                         Case{static_cast<double>(end) + 7200, "2016-03-14 12:38:20 UTC\n"}}) {
      const QString expected = QString::fromLatin1(c.nearest) + values;
      QTRY_COMPARE(trend_->ToolTipAt(c.pointer), expected);
    }
    QVERIFY(
        trend_->ToolTipAt(static_cast<double>(kFirstPass)).startsWith(QStringLiteral("2016-03-14 10:00:00")));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::TrendTabTest)
#include "trend_tab_test.moc"
