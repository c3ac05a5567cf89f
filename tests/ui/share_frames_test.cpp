// "Share frames" and "Share settings..." on the window, against a SiDS server on 127.0.0.1 and the
// KISS TCP test server of the live tests: the settings the dialog confirms are the ones the command
// line reads, "Share frames" is on only once sharing is set up, and a live session with it on sends
// every beacon frame to the server once, in order, while the bottom bar counts them.
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>

#include "replay_server.h"
#include "share/share_settings_file.h"
#include "share/sids_form.h"
#include "sids_test_server.h"
#include "test_logs.h"
#include "ui/share_controller.h"
#include "ui/share_dialog.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

ShareSettings SetUp(const std::string& server) {
  ShareSettings settings;
  settings.enabled = true;
  settings.servers = {server};
  settings.norad_id = 99999;
  settings.call_sign = "QZ9TEST";
  settings.longitude = 8.95564;
  settings.latitude = 49.73145;
  return settings;
}

BeaconRawValues Raw(int number) {
  BeaconRawValues raw{};
  raw[1] = number;
  return raw;
}

// Beacon n of test::KissLogBytes(.., 1, first_ms).
BeaconRawValues StampedRaw(int number, int64_t first_ms) {
  BeaconRawValues raw = Raw(number);
  raw[0] = first_ms / 1000 + number - 1;
  return raw;
}

}  // namespace

class ShareFramesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<test::WindowUnderTest> ui_;
  std::string settings_path_;
  std::optional<ShareSettings> next_choice_;

  ShareController& Share() const { return ui_->window.Share(); }
  QString ShareState() const { return ui_->window.Bottom().ShareState()->text(); }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    ui_ = std::make_unique<test::WindowUnderTest>();
    // The window's archive, which keeps the queue, in the test's folder.
    const QString ini = ui_->settings_folder.filePath(QStringLiteral("vorsta.ini"));
    QSettings(ini, QSettings::IniFormat)
        .setValue(QStringLiteral("Archive/Location"), dir_.filePath(QStringLiteral("archive.sqlite")));
    ui_->window.Archive().UseSettingsFile(ini);
    settings_path_ = dir_.filePath(QStringLiteral("vorsta.conf")).toStdString();
    QFile::remove(QString::fromStdString(settings_path_));
    Share().UseSettingsFile(settings_path_);
    Share().SetSettingsChooser([this](const ShareSettings&) { return next_choice_; });
    next_choice_.reset();
  }
  void cleanup() { ui_.reset(); }

  void SettingsDialogWritesWhatTheCommandLineReads() {
    QVERIFY(!ui_->Menus().share_frames->isEnabled());
    // Cancelled: nothing is written.
    ui_->Menus().share_settings->trigger();
    QVERIFY(!QFile::exists(QString::fromStdString(settings_path_)));

    next_choice_ = SetUp("http://127.0.0.1:9/api/telemetry/");
    ui_->Menus().share_settings->trigger();
    QVERIFY(ui_->Menus().share_frames->isEnabled());
    const ShareSettingsRead read = ShareSettingsOfUser(settings_path_);
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE(read.settings.enabled, true);
    QCOMPARE(read.settings.servers, std::vector<std::string>{"http://127.0.0.1:9/api/telemetry/"});
    QCOMPARE(read.settings.norad_id, std::optional<int64_t>(99999));
    QCOMPARE(read.settings.call_sign, std::string("QZ9TEST"));
    QCOMPARE(read.settings.longitude, std::optional<double>(8.95564));
    QCOMPARE(read.settings.latitude, std::optional<double>(49.73145));

    // Switched off, the satellite number cleared: "Share frames" goes off and unchecked.
    ui_->Menus().share_frames->setChecked(true);
    next_choice_->enabled = false;
    next_choice_->norad_id.reset();
    ui_->Menus().share_settings->trigger();
    QVERIFY(!ui_->Menus().share_frames->isEnabled());
    QVERIFY(!ui_->Menus().share_frames->isChecked());
    const ShareSettingsRead off = ShareSettingsOfUser(settings_path_);
    QVERIFY2(off.ok, off.error.c_str());
    QVERIFY(!off.settings.enabled);
    QVERIFY(!off.settings.norad_id);
  }

  void DialogRefusesWhatCannotBeKept_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("norad 0") << "ShareNorad"
                             << "0" << false;
    QTest::newRow("norad text") << "ShareNorad"
                                << "VORSTA" << false;
    QTest::newRow("longitude beyond 180") << "ShareLongitude"
                                          << "180.5" << false;
    QTest::newRow("latitude beyond 90") << "ShareLatitude"
                                        << "-91" << false;
    QTest::newRow("latitude with a comma") << "ShareLatitude"
                                           << "49,5" << true;
    QTest::newRow("server with a password") << "ShareServer"
                                            << "https://user:secret@example.org/" << false;
    QTest::newRow("server of another scheme") << "ShareServer"
                                              << "ftp://example.org/" << false;
    QTest::newRow("server without a scheme") << "ShareServer"
                                             << "example.org/api/telemetry/" << true;
  }
  void DialogRefusesWhatCannotBeKept() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    ShareDialog dialog(SetUp("https://db.example.org/api/telemetry/"), nullptr);
    auto* edit = dialog.findChild<QLineEdit*>(field);
    QVERIFY(edit != nullptr);
    edit->setText(text);
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("ShareProblem"))->text().isEmpty(), accepted);
  }

  // A token in the server URL's query is kept and sent, never shown: neither in "Share frames"'s tip
  // nor in the dialog's field. The dialog confirmed with the field as it was keeps the token; an
  // edited field is taken as typed.
  void ServerTokenNeverShown() {
    const std::string server = "https://db.example.org/api/telemetry/?token=SECRET";
    const QString shown = QStringLiteral("https://db.example.org/api/telemetry/");
    QVERIFY(WriteShareSettings(settings_path_, SetUp(server)).ok);
    Share().UseSettingsFile(settings_path_);
    QVERIFY(ui_->Menus().share_frames->isEnabled());
    QVERIFY2(!ui_->Menus().share_frames->toolTip().contains(QStringLiteral("SECRET")),
             qPrintable(ui_->Menus().share_frames->toolTip()));
    QVERIFY(ui_->Menus().share_frames->toolTip().contains(shown));

    ShareDialog kept(SetUp(server), nullptr);
    QCOMPARE(kept.findChild<QLineEdit*>(QStringLiteral("ShareServer"))->text(), shown);
    kept.accept();
    QCOMPARE(kept.result(), int(QDialog::Accepted));
    QCOMPARE(kept.Chosen().servers, std::vector<std::string>{server});

    ShareDialog edited(SetUp(server), nullptr);
    auto* field = edited.findChild<QLineEdit*>(QStringLiteral("ShareServer"));
    field->selectAll();
    QTest::keyClicks(field, shown);
    edited.accept();
    QCOMPARE(edited.result(), int(QDialog::Accepted));
    QCOMPARE(edited.Chosen().servers, std::vector<std::string>{shown.toStdString()});
  }

  void LiveSessionSendsEveryBeaconFrameOnce() {
    SystemShareClock clock;
    SidsTestServer server(clock);
    QVERIFY(server.Listening());
    QVERIFY(WriteShareSettings(settings_path_, SetUp(server.Url())).ok);
    Share().UseSettingsFile(settings_path_);
    QVERIFY(ui_->Menus().share_frames->isEnabled());
    ui_->Menus().share_frames->setChecked(true);

    // Received a minute ago by a TNC that stamps its frames, then by one that does not (the window's
    // clock times those); a refused attempt on the way is tried again.
    const int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    ReplayServer::Bytes unstamped;
    for (int n = 21; n <= 30; ++n) {
      const auto frame = EncodeKissFrame(EncodeBeaconFrame(Raw(n)));
      unstamped.insert(unstamped.end(), frame.begin(), frame.end());
    }
    server.Script({Answer(500, "Internal Server Error\n")});
    ReplayServer tnc({test::KissLogBytes(20, 1, now_ms - 60000), unstamped}, 11, /*hold_last_open=*/true);
    ui_->window.Tnc().SetConnectChooser([&] {
      return std::optional(TncConnectSettings{HostPort{"127.0.0.1", tnc.Port()}, dir_.path()});
    });
    ui_->window.Tnc().SetRetryDelays({std::chrono::milliseconds(200), std::chrono::milliseconds(400)});
    ui_->Menus().connect_tnc->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ui_->session.store.RecordCount(), 30, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(ShareState(), QStringLiteral("shared 30, waiting 0"), 20000);

    // Every beacon frame once, in the order of reception, after the one attempt the server refused.
    const std::vector<std::string> frames = server.FramesReceived();
    QCOMPARE(frames.size(), size_t{31});
    QCOMPARE(frames[0], frames[1]);
    for (int n = 1; n <= 30; ++n) {
      const auto expected = EncodeBeaconFrame(n <= 20 ? StampedRaw(n, now_ms - 60000) : Raw(n));
      QCOMPARE(frames[static_cast<size_t>(n)], SidsHex(expected));
    }
    const auto form = DecodeForm(server.Requests().back().body);
    QCOMPARE(form.at("noradID"), std::string("99999"));
    QCOMPARE(form.at("source"), std::string("QZ9TEST"));

    ui_->Menus().disconnect_tnc->trigger();
    QTRY_VERIFY(Share().IsIdle());
    QCOMPARE(server.FramesReceived().size(), size_t{31});
    QCOMPARE(ShareState(), QStringLiteral("shared 30, waiting 0"));
  }

  // Without "Share frames" a live session sends nothing, set up or not.
  void NothingIsSentWithShareFramesOff() {
    SystemShareClock clock;
    SidsTestServer server(clock);
    QVERIFY(WriteShareSettings(settings_path_, SetUp(server.Url())).ok);
    Share().UseSettingsFile(settings_path_);
    QVERIFY(!ui_->Menus().share_frames->isChecked());
    ReplayServer tnc({test::KissLogBytes(5, 1, test::kFirstBeaconMs)}, 3, /*hold_last_open=*/true);
    ui_->window.Tnc().SetConnectChooser([&] {
      return std::optional(TncConnectSettings{HostPort{"127.0.0.1", tnc.Port()}, dir_.path()});
    });
    ui_->Menus().connect_tnc->trigger();
    QTRY_COMPARE(ui_->session.store.RecordCount(), 5);
    // Nothing sent cannot be awaited: a while in which a sender would have sent the first frames.
    QTest::qWait(500);
    ui_->Menus().disconnect_tnc->trigger();
    QVERIFY(Share().IsIdle());
    QVERIFY(server.Requests().empty());
    QVERIFY(ShareState().isEmpty());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ShareFramesTest)
#include "share_frames_test.moc"
