// Panels built and used without the window: the channel panel shows records and says which channel was
// clicked, the bottom bar shows progress with its Cancel button and the states it is given (the counts of
// sharing whole in a narrow bar), the share settings show the server's URL whole, and the trend tab draws
// an archive file that an archive controller of its own keeps and reads on its thread.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "decode/beacon_sink.h"
#include "ingest/kiss_log_reader.h"
#include "test_logs.h"
#include "ui/archive_controller.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/regional_text.h"
#include "ui/share_dialog.h"
#include "ui/trend_tab.h"

namespace vorsta {

class PanelsTest : public QObject {
  Q_OBJECT

 private:
  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_{'.', &date_formatter_};

 private slots:
  void ChannelPanelShowsRecordsAndTheSelection() {
    Session session;
    test::FillStore(session, 3, [](int n, int channel) { return n * 1000.0 + channel; });
    ChannelPanel panel(session.store, style_);
    panel.InitChannelCatalogue();
    QCOMPARE(panel.Selector(89)->text(), QStringLiteral("Y- internal Temp"));
    QCOMPARE(panel.SelectedChannel(), 89);
    panel.ShowRecord(2);
    QCOMPARE(panel.ShownRecord(), 2);
    QCOMPARE(panel.ValueBox(1)->text(), QStringLiteral("2001"));
    QCOMPARE(panel.ValueBox(26)->text(), QStringLiteral("2026.00"));

    // A KISS log being read empties the housekeeping values 1 to 96 only.
    panel.ClearHousekeepingValues();
    QVERIFY(panel.ValueBox(1)->text().isEmpty());
    QVERIFY(panel.ValueBox(96)->text().isEmpty());
    QVERIFY(!panel.ValueBox(0)->text().isEmpty());
    QCOMPARE(panel.ValueBox(97)->text(), QStringLiteral("2097.00"));
    panel.ClearValues();
    QVERIFY(panel.ValueBox(0)->text().isEmpty());

    QSignalSpy clicked(&panel, &ChannelPanel::ChannelClicked);
    panel.Selector(5)->click();
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().front().toInt(), 5);
    panel.MarkSelected(5);
    QCOMPARE(panel.SelectedChannel(), 5);
    QVERIFY(!panel.Selector(89)->isChecked());
    QCOMPARE(panel.ValueBox(5)->palette().color(QPalette::Base), QColor(255, 255, 192));
  }

  void BottomBarShowsProgressAndStates() {
    BottomBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.SetStatus(QStringLiteral("pass.kss"));
    bar.AppendStatus(QString());
    bar.AppendStatus(QStringLiteral("5 new beacons kept, 0 already in the archive"));
    QCOMPARE(bar.Status(), QStringLiteral("pass.kss; 5 new beacons kept, 0 already in the archive"));

    QVERIFY(!bar.Progress()->isVisible());
    bar.ShowProgress(0, 0);  // a size not known: a busy bar
    QVERIFY(bar.Progress()->isVisible());
    QCOMPARE(bar.Progress()->maximum(), 0);
    bar.ShowProgress(250, 1000);
    QCOMPARE(bar.Progress()->value() * 4, bar.Progress()->maximum());
    QSignalSpy cancel(&bar, &BottomBar::CancelRequested);
    QTest::mouseClick(bar.CancelButton(), Qt::LeftButton);
    QCOMPARE(cancel.size(), 1);
    bar.HideProgress();
    QVERIFY(!bar.Progress()->isVisible());
    QVERIFY(!bar.CancelButton()->isVisible());

    const QString state = QStringLiteral("archive server not answering, retrying");
    bar.ShowArchiveState(state);
    QVERIFY(bar.ArchiveState()->isVisible());
    QCOMPARE(bar.ArchiveState()->toolTip(), state);
    bar.ShowArchiveState({});
    QVERIFY(!bar.ArchiveState()->isVisible());

    QSignalSpy picture(&bar, &BottomBar::ScreenshotRequested);
    QTest::mouseClick(bar.ScreenshotButton(), Qt::LeftButton);
    QCOMPARE(picture.size(), 1);
  }

  // In a narrow window the live state gives up its right part, never the counts of sharing beside it.
  void ANarrowBarKeepsTheCountsOfSharing() {
    BottomBar bar;
    bar.resize(500, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QString live = QStringLiteral(
        "connected to 127.0.0.1:8001 - 1234 beacons - log "
        "/home/dl0vrs/Documents/vorsta_live_20240610_101500.kss");
    const QString shared = QStringLiteral("shared 1234, waiting 56");
    bar.ShowLiveState(live);
    bar.ShowShareState(shared);
    QLabel* counts = bar.ShareState();
    QTRY_VERIFY2(counts->width() >= counts->fontMetrics().horizontalAdvance(shared),
                 qPrintable(QString::number(counts->width())));
    QVERIFY(bar.rect().contains(QRect(counts->mapTo(&bar, QPoint(0, 0)), counts->size())));
    QCOMPARE(bar.LiveState()->text(), live);
    QCOMPARE(bar.LiveState()->toolTip(), live);
    QVERIFY(bar.LiveState()->ShownText().endsWith(QStringLiteral("…")));
  }

  // The share settings show the server's URL whole: the one set, or SatNOGS DB's as the hint of an
  // empty field.
  void TheShareSettingsShowTheWholeUrl() {
    for (const char* server : {"https://telemetry.station-network.example.org/api/telemetry/", ""}) {
      ShareSettings settings;
      if (*server != '\0') settings.servers = {server};
      ShareDialog dialog(settings, nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("ShareServer"));
      const QString url = field->text().isEmpty() ? field->placeholderText() : field->text();
      QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance(url) + 8, qPrintable(url));
    }
  }

  void TrendTabDrawsWhatItsArchiveKeeps() {
    QTemporaryDir dir;
    ArchiveController archive(nullptr);
    archive.UseSettingsFile(dir.filePath(QStringLiteral("vorsta.ini")));
    archive.SetStationChooser([](const QString&, auto answer) { answer(std::nullopt); });
    const QString location = dir.filePath(QStringLiteral("archive.sqlite"));
    archive.SetLocationChooser([location](const QString&) { return std::optional<QString>(location); });
    TrendTab trend(archive, style_);
    trend.resize(600, 300);
    trend.show();
    QVERIFY(QTest::qWaitForWindowExposed(&trend));
    QTRY_COMPARE(trend.Message()->text(), QStringLiteral("no beacon in the archive"));

    archive.ChooseLocation();
    const std::shared_ptr<KeepingQueue> queue =
        archive.StartKeeping(ArchiveController::Keeping::kLoad, [](const QString&) {});
    QVERIFY(queue != nullptr);
    RecordStore store;
    BeaconSink sink(store);
    sink.SetTap(
        [&queue](const ReceivedFrame& frame, const TelemetryRecord& record) { queue->Push(frame, record); });
    ReadKissBytes(test::KissLogBytes(8, 40), sink);
    archive.FinishKeeping(queue);
    QTRY_VERIFY(archive.IsIdle());

    trend.SetChannel(1);  // NumResets: the beacon's number
    QTRY_VERIFY(!trend.IsFetching() && trend.Rows().Size() > 0);
    for (size_t i = 0; i < trend.Rows().Size(); ++i) {
      QVERIFY(!trend.Rows().IsGap(i));
      QVERIFY(trend.Rows().mean[i] >= 40 && trend.Rows().mean[i] <= 47);
    }
    QVERIFY2(trend.Message()->text().startsWith(QStringLiteral("NumResets: 8 values from 2015-02-25 13:2")),
             qPrintable(trend.Message()->text()));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::PanelsTest)
#include "panels_test.moc"
