// The window while its archive server does not answer: the PostgreSQL server of the test, stopped with
// SIGSTOP for 5 s during a 10,000-beacon load, a pass opening and a live session. The window's event loop
// never waits for the server (a timer ticking every 10 ms records the longest gap between its ticks; a gap
// over 1 s fails, and the longest is printed), the state is said while the server does not answer, and
// every beacon is kept once it answers again.
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "local_postgres.h"
#include "replay_server.h"
#include "stall_probe.h"
#include "test_logs.h"
#include "ui/archive_location_dialog.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

constexpr auto kPause = std::chrono::seconds(5);
constexpr double kLongestStallMs = 1000;
// The probe's timer wants to tick every 10 ms.
constexpr int kTickMs = 10;
constexpr int kLoadBeacons = 10000;
constexpr int kLiveBeacons = 60;

// The server's processes: the postmaster (the first line of postmaster.pid in its data folder) and every
// process it started.
std::vector<pid_t> ServerProcesses(LocalPostgres& server, const std::string& url) {
  std::vector<std::vector<std::string>> rows;
  if (!server.Run(url, "SHOW data_directory", &rows).empty() || rows.empty() || rows[0].empty()) return {};
  std::ifstream pid_file(rows[0][0] + "/postmaster.pid");
  pid_t postmaster = 0;
  if (!(pid_file >> postmaster) || postmaster <= 0) return {};
  std::vector<pid_t> processes{postmaster};
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + name_end + 1, " %c %ld", &state, &parent) != 2) continue;
    if (parent == postmaster) processes.push_back(static_cast<pid_t>(std::stol(line)));
  }
  return processes;
}

// Stops every process of the server now and lets them go on after kPause, whatever the window does
// meanwhile; at the latest when this object goes.
class ServerPause {
 public:
  explicit ServerPause(std::vector<pid_t> processes) : processes_(std::move(processes)) {
    for (const pid_t pid : processes_) ::kill(pid, SIGSTOP);
    continuer_ = std::thread([this] {
      std::this_thread::sleep_for(kPause);
      Continue();
    });
  }
  ~ServerPause() {
    continuer_.join();
    Continue();
  }
  ServerPause(const ServerPause&) = delete;
  ServerPause& operator=(const ServerPause&) = delete;

 private:
  void Continue() {
    for (const pid_t pid : processes_) ::kill(pid, SIGCONT);
  }
  std::vector<pid_t> processes_;
  std::thread continuer_;
};

}  // namespace

class ArchiveServerTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<LocalPostgres> server_;

  // A window that keeps in a new database of the server, and every archive state it says.
  std::unique_ptr<test::WindowUnderTest> Window(QStringList& states, std::string& url) {
    url = server_->NewDatabase();
    auto ui = std::make_unique<test::WindowUnderTest>();
    ui->window.Archive().SetKeepInArchive(true);
    const QString location = QString::fromStdString(url);
    ui->window.Archive().SetLocationChooser(
        [location](const QString&) { return std::optional<QString>(location); });
    ui->window.Archive().ChooseLocation();
    connect(&ui->window.Archive(), &ArchiveController::StateChanged, this, [&states](const QString& text) {
      if (!text.isEmpty()) states.append(text);
    });
    return ui;
  }

  static bool SaidNotAnswering(const QStringList& states) {
    for (const QString& state : states) {
      if (state.startsWith(
              QStringLiteral("archive server not answering, retrying; beacons are kept locally")))
        return true;
    }
    return false;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    std::string problem;
    server_ = LocalPostgres::Launch(problem);
    if (server_ == nullptr) {
      if (qEnvironmentVariable("VORSTA_REQUIRE_POSTGRES") == QStringLiteral("1")) QFAIL(problem.c_str());
      QSKIP(problem.c_str());
    }
  }

  void LoadAndPassOpeningNeverWaitForTheServer() {
    QStringList states;
    std::string url;
    auto ui = Window(states, url);
    QVERIFY(ui->WaitIdle());
    QVERIFY2(ui->Status().startsWith(QStringLiteral("archive postgresql://")), qPrintable(ui->Status()));
    const QString log = dir_.filePath(QStringLiteral("10000.kss"));
    test::WriteKissLog(log, kLoadBeacons);

    {
      test::StallProbe probe(kTickMs);
      probe.Start();
      const std::vector<pid_t> processes = ServerProcesses(*server_, url);
      QVERIFY(processes.size() > 1);  // the postmaster and the processes it started
      const ServerPause pause(processes);
      ui->window.OpenLogs({log});
      QTRY_VERIFY_WITH_TIMEOUT(!ui->window.IsLoading(), 30000);
      QCOMPARE(ui->PositionText(), QStringLiteral("#1 / 10000"));
      QVERIFY(ui->WaitIdle(60000));
      const double stall = probe.LongestMs();
      std::printf("longest event-loop stall, 10000-beacon load, server stopped 5 s: %.0f ms\n", stall);
      QVERIFY2(stall < kLongestStallMs, qPrintable(QString::number(stall)));
    }
    QVERIFY2(SaidNotAnswering(states), qPrintable(states.join(QLatin1Char('\n'))));
    QCOMPARE(ui->Status(), log + QStringLiteral("; 10000 new beacons kept, 0 already in the archive"));
    QVERIFY(ui->window.Bottom().ArchiveState()->isHidden());

    states.clear();
    {
      test::StallProbe probe(kTickMs);
      probe.Start();
      const std::vector<pid_t> processes = ServerProcesses(*server_, url);
      QVERIFY(processes.size() > 1);  // the postmaster and the processes it started
      const ServerPause pause(processes);
      PassBrowser* browser = ui->ShowPasses(60000);
      QVERIFY(browser != nullptr);
      test::WindowUnderTest::OpenRow(*browser, 0);
      QVERIFY(ui->WaitIdle(60000));
      const double stall = probe.LongestMs();
      std::printf("longest event-loop stall, pass opening, server stopped 5 s: %.0f ms\n", stall);
      QVERIFY2(stall < kLongestStallMs, qPrintable(QString::number(stall)));
    }
    QVERIFY2(SaidNotAnswering(states), qPrintable(states.join(QLatin1Char('\n'))));
    QVERIFY2(ui->Status().startsWith(QStringLiteral("pass 2015-02-25 13:25:10 to ")),
             qPrintable(ui->Status()));
    QCOMPARE(ui->session.store.RecordCount(), kLoadBeacons);
    QVERIFY(QString::fromStdString(ui->window.Loads().CurrentLogPath())
                .endsWith(QStringLiteral("pass_20150225_1325")));
  }

  // The beacons of a live session wait in memory while the server does not answer, then are all kept.
  void LiveSessionKeepsEveryBeaconOnceTheServerAnswers() {
    QStringList states;
    std::string url;
    auto ui = Window(states, url);
    QVERIFY(ui->WaitIdle());
    constexpr int64_t kNextDayMs = test::kFirstBeaconMs + int64_t{86400} * 1000;
    ReplayServer tnc({test::KissLogBytes(kLiveBeacons, 1, kNextDayMs)}, 11, /*hold_last_open=*/true);
    ui->window.Tnc().SetConnectChooser([&tnc, this] {
      return std::optional<TncConnectSettings>(
          TncConnectSettings{HostPort{"127.0.0.1", tnc.Port()}, dir_.path()});
    });
    {
      test::StallProbe probe(kTickMs);
      probe.Start();
      const std::vector<pid_t> processes = ServerProcesses(*server_, url);
      QVERIFY(processes.size() > 1);  // the postmaster and the processes it started
      const ServerPause pause(processes);
      ui->Menus().connect_tnc->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(ui->session.store.RecordCount(), kLiveBeacons, 30000);
      QTRY_VERIFY_WITH_TIMEOUT(SaidNotAnswering(states), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(ui->window.Bottom().ArchiveState()->isHidden(), 60000);
      const double stall = probe.LongestMs();
      std::printf("longest event-loop stall, live session, server stopped 5 s: %.0f ms\n", stall);
      QVERIFY2(stall < kLongestStallMs, qPrintable(QString::number(stall)));
    }
    ui->Menus().disconnect_tnc->trigger();
    QVERIFY(ui->WaitIdle(60000));
    QVERIFY2(ui->Status().endsWith(QStringLiteral("; 60 new beacons kept, 0 already in the archive")),
             qPrintable(ui->Status()));
  }

  // A window that keeps in the database at `url`, its spool in `spool`.
  static std::unique_ptr<test::WindowUnderTest> SpoolingWindow(const std::string& url, const QString& spool) {
    auto ui = std::make_unique<test::WindowUnderTest>();
    ui->window.Archive().UseSpoolFolder(spool);
    ui->window.Archive().SetKeepInArchive(true);
    const QString location = QString::fromStdString(url);
    ui->window.Archive().SetLocationChooser(
        [location](const QString&) { return std::optional<QString>(location); });
    ui->window.Archive().ChooseLocation();
    return ui;
  }

  // Beacons, receptions, and the stations and sources of the receptions in the database.
  std::string Kept(const std::string& url) {
    std::vector<std::vector<std::string>> rows;
    const std::string error = server_->Run(
        url,
        "SELECT (SELECT count(*) FROM vorsta.beacon), count(*), string_agg(DISTINCT s.name, ','), "
        "string_agg(DISTINCT src.name, ',') FROM vorsta.reception r JOIN vorsta.station s ON s.id = "
        "r.station "
        "JOIN vorsta.source src ON src.id = r.source",
        &rows);
    if (!error.empty() || rows.empty()) return error;
    return rows[0][0] + " beacons, " + rows[0][1] + " receptions, " + rows[0][2] + ", " + rows[0][3];
  }

  static int SpoolFiles(const QString& spool) {
    return static_cast<int>(QDir(spool).entryList({QStringLiteral("*.kss")}, QDir::Files).size());
  }

  // With the server stopped, a load's beacons go to the spool; closing the window asks first, saying how
  // many wait and where, and a No keeps it open. The next start keeps them, once each, as does
  // 'vorsta-archive import' of the spool files.
  void BeaconsWaitingAtQuitAreKeptAtTheNextStart() {
    QTemporaryDir spool;
    const std::string url = server_->NewDatabase();
    const std::string imported = server_->NewDatabase();
    QVERIFY(OpenArchive(url).store != nullptr);
    // The other tests want the server running, whatever becomes of this one.
    bool server_stopped = false;
    const auto restart = qScopeGuard([&] {
      if (server_stopped) server_->Start();
    });
    const QString log = dir_.filePath(QStringLiteral("35.kss"));
    test::WriteKissLog(log, 35);
    const QString expected_kept = QStringLiteral("35 beacons, 35 receptions, unknown, ") + log;
    {
      QStringList states;
      auto ui = SpoolingWindow(url, spool.path());
      QVERIFY(ui->WaitIdle());
      connect(&ui->window.Archive(), &ArchiveController::StateChanged, this,
              [&states](const QString& text) { states.append(text); });
      QVERIFY(server_->Stop());
      server_stopped = true;
      ui->window.OpenLogs({log});
      QTRY_VERIFY_WITH_TIMEOUT(!ui->window.IsLoading(), 30000);
      QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().contains(QStringLiteral("(35 waiting)")),
                               30000);
      QVERIFY2(
          states.last().startsWith(QStringLiteral("archive server not answering, retrying; beacons are kept "
                                                  "locally in ")),
          qPrintable(states.last()));
      QTRY_VERIFY_WITH_TIMEOUT(SpoolFiles(spool.path()) > 0, 30000);

      QStringList questions;
      bool quit = false;
      ui->window.Archive().SetQuitConfirmer([&](const QString& question) {
        questions.append(question);
        return quit;
      });
      QVERIFY(!ui->window.close());
      quit = true;
      QVERIFY(ui->window.close());
      const QString question = QStringLiteral(
                                   "35 beacons wait for the archive server; they are kept in %1 and "
                                   "sent at the next start. Quit?")
                                   .arg(ui->window.Archive().SpoolText());
      QCOMPARE(questions, QStringList({question, question}));
    }
    server_stopped = false;
    QVERIFY(server_->Start());
    QVERIFY(SpoolFiles(spool.path()) > 0);
    QCOMPARE(QString::fromStdString(Kept(url)), QStringLiteral("0 beacons, 0 receptions, , "));

    // The spool files kept by vorsta-archive import into another database, from a copy of the spool.
    QTemporaryDir copy;
    QStringList import_args = {QStringLiteral("--archive"), QString::fromStdString(imported),
                               QStringLiteral("import")};
    for (const QFileInfo& file : QDir(spool.path()).entryInfoList(QDir::Files)) {
      QVERIFY(QFile::copy(file.filePath(), copy.filePath(file.fileName())));
      if (file.suffix() == QStringLiteral("kss")) import_args.append(copy.filePath(file.fileName()));
    }
    QProcess import;
    import.start(QStringLiteral(VORSTA_ARCHIVE_EXE), import_args);
    QVERIFY(import.waitForFinished(60000));
    QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
    QCOMPARE(QString::fromStdString(Kept(imported)), expected_kept);

    auto ui = SpoolingWindow(url, spool.path());
    ui->window.Archive().KeepSpool();
    QVERIFY(ui->WaitIdle(60000));
    QCOMPARE(ui->Status(), QStringLiteral("35 beacons kept from the spool of an earlier session"));
    QCOMPARE(QString::fromStdString(Kept(url)), expected_kept);
    QCOMPARE(SpoolFiles(spool.path()), 0);
    QVERIFY(QDir(spool.path()).isEmpty());
  }

  // A wrong password is said as such, with the password file to mend, and not tried again: the beacons
  // wait in the spool until the location is chosen anew.
  void AWrongPasswordIsSaidAndNotTriedAgain() {
    QTemporaryDir spool;
    const std::string url = server_->NewDatabase();
    QVERIFY(!url.empty());
    std::string wrong = url;
    wrong.insert(wrong.find('@'), ":not-the-password");
    QStringList states;
    auto ui = SpoolingWindow(wrong, spool.path());
    connect(&ui->window.Archive(), &ArchiveController::StateChanged, this,
            [&states](const QString& text) { states.append(text); });
    QVERIFY(ui->WaitIdle());
    const QString log = dir_.filePath(QStringLiteral("5.kss"));
    test::WriteKissLog(log, 5);
    ui->window.OpenLogs({log});
    QTRY_VERIFY_WITH_TIMEOUT(!ui->window.IsLoading(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().contains(QStringLiteral("(5 waiting)")),
                             30000);
    const QString refused = states.last();
    QVERIFY2(refused.startsWith(QStringLiteral("archive server refuses: cannot connect to '") +
                                QString::fromStdString(url) + QStringLiteral("'")),
             qPrintable(refused));
    QVERIFY2(refused.contains(QStringLiteral("the server refuses this user or its password: mend the line")),
             qPrintable(refused));
    QVERIFY2(refused.contains(QString::fromLocal8Bit(qgetenv("PGPASSFILE"))), qPrintable(refused));
    QVERIFY2(!refused.contains(QStringLiteral("not-the-password")), qPrintable(refused));
    QTRY_VERIFY_WITH_TIMEOUT(SpoolFiles(spool.path()) > 0, 30000);
    // A retry would come after 1 s and 2 s, and say that the server does not answer.
    const qsizetype said = states.size();
    QTest::qWait(4000);
    for (qsizetype i = said; i < states.size(); ++i)
      QVERIFY2(!states[i].contains(QStringLiteral("not answering")), qPrintable(states[i]));

    const QString right = QString::fromStdString(url);
    ui->window.Archive().SetLocationChooser(
        [right](const QString&) { return std::optional<QString>(right); });
    ui->window.Archive().ChooseLocation();
    QVERIFY(ui->WaitIdle(60000));
    QCOMPARE(QString::fromStdString(Kept(url)), QStringLiteral("5 beacons, 5 receptions, unknown, ") + log);
    QVERIFY(ui->window.Bottom().ArchiveState()->isHidden());
    QCOMPARE(SpoolFiles(spool.path()), 0);
  }

  // "Archive location..." on a database of the server that holds no archive yet: the server is tried
  // and said to answer, the location kept once the user confirmed, and the archive made only when
  // beacons are first kept there.
  void ALocationOnTheServerIsTriedAndMadeOnlyWhenKept() {
    const std::string url = server_->NewDatabase();
    const auto schemas = [this, &url] {
      std::vector<std::vector<std::string>> rows;
      const std::string error =
          server_->Run(url, "SELECT count(*) FROM pg_namespace WHERE nspname = 'vorsta'", &rows);
      return error.empty() && !rows.empty() && !rows[0].empty() ? rows[0][0] : error;
    };
    test::WindowUnderTest ui;
    ui.window.Archive().SetLocationChooser([&](const QString& current) {
      ArchiveLocationDialog dialog(current, ArchiveController::kConnectTimeoutSeconds);
      dialog.show();
      dialog.ServerChoice()->setChecked(true);
      dialog.ServerEdit()->setText(QString::fromStdString(url));
      QTest::mouseClick(dialog.TryButton(), Qt::LeftButton);
      [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsTrying(), 20000);
        QVERIFY2(dialog.Verdict()->text().contains(QStringLiteral("the server answers")),
                 qPrintable(dialog.Verdict()->text()));
        QCOMPARE(schemas(), std::string("0"));
      }();
      QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
      return dialog.result() == QDialog::Accepted ? std::optional(dialog.Location()) : std::nullopt;
    });
    ui.window.Archive().ChooseLocation();
    QVERIFY(ui.WaitIdle());
    QCOMPARE(ui.window.Archive().Location(), QString::fromStdString(url));
    QCOMPARE(schemas(), std::string("0"));
    ui.window.Archive().SetKeepInArchive(true);
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("pass.kss"));
    test::WriteKissLog(log, 2);
    ui.window.OpenLogs({log});
    QVERIFY(ui.WaitIdle());
    QCOMPARE(schemas(), std::string("1"));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ArchiveServerTest)
#include "archive_server_test.moc"
