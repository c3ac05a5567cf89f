// "Connect to TNC..." and "Disconnect" on the window, against a local KISS TCP server that drops
// the connection once: the loaded records stay until the connection stands, the window then fills as
// beacons arrive, follows the newest record unless the navigator was moved, keeps its records over
// the dropped connection, and the recorded log reopens to the same records. A refused connection
// changes nothing and leaves no log.
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "replay_server.h"
#include "test_logs.h"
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
    ui_->window.Tnc().SetConnectChooser([this] { return next_choice_; });
    ui_->window.Tnc().SetRetryDelays({std::chrono::milliseconds(400), std::chrono::milliseconds(800)});
    next_choice_.reset();
  }
  void cleanup() { ui_.reset(); }

  void LiveSessionFillsTheWindowAndItsLogReopensToTheSameRecords() {
    // An earlier load, which the connection replaces.
    const QString earlier = dir_.filePath(QStringLiteral("earlier.kss"));
    test::WriteKissLog(earlier, 5);
    ui_->window.Loads().SetFileChooser(
        [earlier](const QString&, const QString&) { return QStringList{earlier}; });
    ui_->Menus().open_kiss_file->trigger();
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(ui_->session.store.RecordCount(), 5);

    ReplayServer server({test::KissLogBytes(20), UnstampedBeacons(20, 21)}, 7, /*hold_last_open=*/true);
    ChooseServer(server.Port(), dir_.path());
    ui_->Menus().connect_tnc->trigger();
    QVERIFY(ui_->window.Tnc().IsRunning());
    QVERIFY(!ui_->Menus().connect_tnc->isEnabled());
    QVERIFY(ui_->Menus().disconnect_tnc->isEnabled());
    // Until the connection stands the earlier load stays on display.
    QCOMPARE(ui_->session.store.RecordCount(), 5);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 5"));

    // The first connection: the display follows the newest beacon.
    QTRY_COMPARE(ui_->session.store.RecordCount(), 20);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#20 / 20"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("20"));

    // The user looks at record 5: the display stays there while the pass goes on after the drop.
    ui_->Navigator()->setValue(5);
    QTRY_COMPARE(ui_->session.store.RecordCount(), 40);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#5 / 40"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("5"));
    QTRY_VERIFY(ui_->TncState().startsWith(QStringLiteral("connected to 127.0.0.1")));
    QVERIFY2(ui_->TncState().contains(QStringLiteral(" - 40 beacons - log ")), qPrintable(ui_->TncState()));

    // Opening logs waits for the end of the session, and says so where the session's state does not
    // write over it.
    ui_->Menus().open_kiss_file->trigger();
    QVERIFY(ui_->WaitIdle());
    const QString refusal = QStringLiteral("A TNC session is running: choose File, Disconnect first");
    QCOMPARE(ui_->Status(), refusal);
    QCOMPARE(ui_->session.store.RecordCount(), 40);
    // Past the session's next state change (its countdown ticks each second), which must leave the refusal.
    QTest::qWait(1200);
    QCOMPARE(ui_->Status(), refusal);

    ui_->Menus().disconnect_tnc->trigger();
    QVERIFY(ui_->Menus().connect_tnc->isEnabled());
    QVERIFY(!ui_->Menus().disconnect_tnc->isEnabled());
    QVERIFY(!ui_->window.Tnc().IsRunning());
    QVERIFY2(ui_->Status().startsWith(QStringLiteral("disconnected from 127.0.0.1:")),
             qPrintable(ui_->Status()));
    const QString log = QString::fromStdString(ui_->window.Loads().CurrentLogPath());
    QVERIFY2(QFileInfo(log).fileName().startsWith(QStringLiteral("vorsta_live_")), qPrintable(log));
    QCOMPARE(QFileInfo(log).absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
    QCOMPARE(ui_->session.store.RecordCount(), 40);

    test::WindowUnderTest second;
    second.window.Loads().SetFileChooser([log](const QString&, const QString&) { return QStringList{log}; });
    second.Menus().open_kiss_file->trigger();
    QVERIFY(second.WaitIdle());
    QCOMPARE(second.session.store.RecordCount(), 40);
    for (int n = 1; n <= 40; ++n) {
      const TelemetryRecord& live = ui_->session.store.Record(n);
      const TelemetryRecord& read = second.session.store.Record(n);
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

  // A TNC that refuses the connection: the records stay, the session ends, and no log is left.
  void RefusedConnectionChangesNothing() {
    test::FillStore(ui_->session, 3, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    ui_->Navigator()->setValue(2);
    const QString folder = dir_.filePath(QStringLiteral("refused"));
    QVERIFY(QDir().mkpath(folder));
    ChooseServer(UnusedLocalPort(), folder);
    ui_->Menus().connect_tnc->trigger();
    QTRY_VERIFY(!ui_->window.Tnc().IsRunning());
    QVERIFY2(ui_->Status().startsWith(QStringLiteral("no connection to 127.0.0.1:")),
             qPrintable(ui_->Status()));
    QVERIFY2(ui_->Status().endsWith(QStringLiteral(" - not connected")), qPrintable(ui_->Status()));
    QCOMPARE(ui_->session.store.RecordCount(), 3);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#2 / 3"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("2"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QVERIFY(ui_->Menus().connect_tnc->isEnabled());
    QVERIFY(!ui_->Menus().disconnect_tnc->isEnabled());
    QVERIFY(ui_->window.Loads().CurrentLogPath().empty());
  }

  void CancelOrAMissingLogFolderKeepsTheRecords() {
    test::FillStore(ui_->session, 3, [](int n, int) { return n; });
    ui_->Menus().connect_tnc->trigger();  // cancelled: no settings chosen
    QVERIFY(!ui_->window.Tnc().IsRunning());
    ChooseServer(UnusedLocalPort(), dir_.filePath(QStringLiteral("no such folder")));
    ui_->Menus().connect_tnc->trigger();
    QVERIFY(!ui_->window.Tnc().IsRunning());
    QVERIFY2(ui_->Status().endsWith(QStringLiteral(" - not connected")), qPrintable(ui_->Status()));
    QCOMPARE(ui_->session.store.RecordCount(), 3);
  }

  // The KISS log goes to the window's output folder (the documents folder) until the user chooses another.
  void LiveLogFolderIsTheOutputFolderUntilOneIsChosen() {
    QSettings settings(dir_.filePath(QStringLiteral("tnc.ini")), QSettings::IniFormat);
    const QString output = dir_.filePath(QStringLiteral("Documents"));
    QCOMPARE(LoadTncConnectSettings(settings, output).log_folder, output);
    TncConnectSettings chosen = LoadTncConnectSettings(settings, output);
    chosen.log_folder = dir_.filePath(QStringLiteral("logs"));
    SaveTncConnectSettings(settings, chosen);
    QCOMPARE(LoadTncConnectSettings(settings, output).log_folder, chosen.log_folder);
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
