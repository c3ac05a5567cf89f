// "Connect to TNC..." and "Disconnect" on the window, against a local KISS TCP server that drops
// the connection once: the window fills as beacons arrive, follows the newest record unless the
// navigator was moved, keeps its records over the dropped connection, and the recorded log reopens
// to the same records.
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "replay_server.h"
#include "test_logs.h"
#include "ui/main_window.h"
#include "ui/tnc_log_file.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

// Beacons as a soundmodem sends them without reception time stamps: the window's clock times them.
std::vector<uint8_t> UnstampedBeacons(int beacons, int first_number) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < beacons; ++i) {
    BeaconRawValues raw{};
    raw[1] = first_number + i;
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

class TncCommandsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<test::WindowUnderTest> ui_;
  std::optional<TncConnectSettings> next_choice_;

  void ChooseServer(uint16_t port, const QString& folder) {
    next_choice_ = TncConnectSettings{HostPort{"127.0.0.1", port}, folder};
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    ui_ = std::make_unique<test::WindowUnderTest>();
    ui_->window.SetTncConnectChooser([this] { return next_choice_; });
    ui_->window.SetTncRetryDelays({std::chrono::milliseconds(400), std::chrono::milliseconds(800)});
    next_choice_.reset();
  }
  void cleanup() { ui_.reset(); }

  void LiveSessionFillsTheWindowAndItsLogReopensToTheSameRecords() {
    // An earlier load, which the connection replaces.
    const QString earlier = dir_.filePath(QStringLiteral("earlier.kss"));
    test::WriteKissLog(earlier, 5);
    ui_->window.SetFileChooser([earlier](const QString&, const QString&) { return QStringList{earlier}; });
    ui_->Trigger("MenuFileOpen");
    QCOMPARE(ui_->session.store.RecordCount(), 5);

    ReplayServer server({test::KissLogBytes(20), UnstampedBeacons(20, 21)}, 7, /*hold_last_open=*/true);
    ChooseServer(server.Port(), dir_.path());
    ui_->Trigger("MnuConnectTnc");
    QVERIFY(ui_->window.IsConnectedToTnc());
    QVERIFY(ui_->session.store.RecordCount() <= 20);

    // The first connection: the display follows the newest beacon.
    QTRY_COMPARE(ui_->session.store.RecordCount(), 20);
    QCOMPARE(ui_->Text("Text2"), QStringLiteral("#20 / 20"));
    QCOMPARE(ui_->Text("Text1_1"), QStringLiteral("20"));

    // The user looks at record 5: the display stays there while the pass goes on after the drop.
    ui_->Find<QScrollBar>("HScroll1")->setValue(5);
    QTRY_COMPARE(ui_->session.store.RecordCount(), 40);
    QCOMPARE(ui_->Text("Text2"), QStringLiteral("#5 / 40"));
    QCOMPARE(ui_->Text("Text1_1"), QStringLiteral("5"));
    QTRY_VERIFY(ui_->Text("Text4").startsWith(QStringLiteral("connected to 127.0.0.1")));
    QVERIFY2(ui_->Text("Text4").contains(QStringLiteral(" - 40 beacons - log ")),
             qPrintable(ui_->Text("Text4")));

    // Opening logs waits for the end of the session.
    ui_->Trigger("MenuFileOpen");
    QCOMPARE(ui_->Text("Text4"), QStringLiteral("A TNC session is running: choose File, Disconnect first"));
    QCOMPARE(ui_->session.store.RecordCount(), 40);

    ui_->Trigger("MnuDisconnectTnc");
    QVERIFY(!ui_->window.IsConnectedToTnc());
    const QString log = QString::fromStdString(ui_->window.CurrentLogPath());
    QVERIFY2(QFileInfo(log).fileName().startsWith(QStringLiteral("vorsta_live_")), qPrintable(log));
    QCOMPARE(QFileInfo(log).absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
    QCOMPARE(ui_->session.store.RecordCount(), 40);

    Session reopened;
    MainWindow second(reopened);
    second.InitChannelCatalogue();
    second.SetFileChooser([log](const QString&, const QString&) { return QStringList{log}; });
    second.findChild<QAction*>(QStringLiteral("MenuFileOpen"))->trigger();
    QCOMPARE(reopened.store.RecordCount(), 40);
    for (int n = 1; n <= 40; ++n) {
      const TelemetryRecord& live = ui_->session.store.Record(n);
      const TelemetryRecord& read = reopened.store.Record(n);
      QCOMPARE(read.time_text, live.time_text);
      for (size_t c = 0; c < live.value.size(); ++c) {
        QVERIFY2(SameValue(read.value[c], live.value[c]),
                 qPrintable(QStringLiteral("record %1 channel %2").arg(n).arg(c)));
      }
    }
    QCOMPARE(QString::fromStdString(ui_->session.store.Record(1).time_text),
             QStringLiteral("2015-02-25 13:25:10 UTC"));
    QVERIFY(!ui_->session.store.Record(40).time_text.empty());
  }

  void UnreachableTncIsRetriedUntilDisconnect() {
    ChooseServer(UnusedLocalPort(), dir_.path());
    ui_->Trigger("MnuConnectTnc");
    QTRY_VERIFY(ui_->Text("Text4").startsWith(QStringLiteral("no connection: ")));
    QVERIFY2(ui_->Text("Text4").contains(QStringLiteral("; retry in ")), qPrintable(ui_->Text("Text4")));
    QVERIFY(ui_->window.IsConnectedToTnc());
    ui_->Trigger("MnuDisconnectTnc");
    QVERIFY(!ui_->window.IsConnectedToTnc());
    QVERIFY2(ui_->Text("Text4").startsWith(QStringLiteral("disconnected from 127.0.0.1:")),
             qPrintable(ui_->Text("Text4")));
  }

  void CancelOrAMissingLogFolderKeepsTheRecords() {
    test::FillStore(ui_->session, 3, [](int n, int) { return n; });
    ui_->Trigger("MnuConnectTnc");  // cancelled: no settings chosen
    QVERIFY(!ui_->window.IsConnectedToTnc());
    ChooseServer(UnusedLocalPort(), dir_.filePath(QStringLiteral("no such folder")));
    ui_->Trigger("MnuConnectTnc");
    QVERIFY(!ui_->window.IsConnectedToTnc());
    QVERIFY2(ui_->Text("Text4").endsWith(QStringLiteral(" - not connected")), qPrintable(ui_->Text("Text4")));
    QCOMPARE(ui_->session.store.RecordCount(), 3);
  }

  void LiveLogNamesNeverContinueAnotherSession() {
    // 2024-06-10 10:15:00 UTC
    QCOMPARE(LiveLogFileName(1718014500), std::string("vorsta_live_20240610_101500.kss"));
    const QString first = NewLiveLogPath(dir_.path(), 1718014500);
    test::WriteFile(first, {});
    QCOMPARE(QFileInfo(NewLiveLogPath(dir_.path(), 1718014500)).fileName(),
             QStringLiteral("vorsta_live_20240610_101500_2.kss"));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::TncCommandsTest)
#include "tnc_commands_test.moc"
