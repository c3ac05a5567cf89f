// The archive on the window: a load kept with "Keep in archive", the settings remembered across a
// restart, a pass opened from "Passes..." giving the same records as the load; a location that is no
// archive of ours named in the status line, never changed, the load unharmed.
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "archive/archive.h"
#include "chart/trend_rows.h"
#include "ingest/user_station.h"
#include "test_logs.h"
#include "ui/archive_choosers.h"
#include "ui/local_path.h"
#include "ui/trend_tab.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

using ChannelValues = std::array<double, kChannelCount>;

std::vector<ChannelValues> RecordValues(const Session& session) {
  std::vector<ChannelValues> values;
  for (int n = 1; n <= session.store.RecordCount(); ++n) values.push_back(session.store.Record(n).value);
  return values;
}

bool SameValues(const ChannelValues& a, const ChannelValues& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) != std::isnan(b[i])) return false;
    if (!std::isnan(a[i]) && a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

class ArchiveCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;  // a fresh one for each test: its settings too

  QString PathIn(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
  QString SettingsFile() const { return PathIn("vorsta.ini"); }

  // A window on the settings shared by the windows of one test (a restart keeps them).
  std::unique_ptr<test::WindowUnderTest> Window() const {
    auto ui = std::make_unique<test::WindowUnderTest>();
    ui->window.Archive().UseSettingsFile(SettingsFile());
    return ui;
  }

  // The window's caption for a station; none set: "no station".
  static QString Caption(const QString& station) {
    return QStringLiteral("VORSTA Telemetry Decoder  (%1)")
        .arg(station.isEmpty() ? QStringLiteral("no station") : station);
  }
  // The station set in the test's settings file; empty when none is.
  QString StationSet() const {
    const StationSetting setting = StationOfUser(LocalPath(SettingsFile()));
    return setting.ok ? FromLocal(setting.name) : QStringLiteral("(unreadable)");
  }
  // The stations of the one pass an archive holds; none when it holds another number of passes.
  static std::vector<std::string> StationsOfTheOnlyPass(const QString& archive) {
    ArchiveOpenOptions read;
    read.access = ArchiveAccess::kRead;
    const ArchiveOpenResult opened = OpenArchive(LocalPath(archive), read);
    if (opened.store == nullptr) return {};
    const PassesResult passes = ListPasses(*opened.store, {0, int64_t{1} << 40});
    if (!passes.ok || passes.passes.size() != 1) return {};
    return passes.passes[0].stations;
  }

  static void ChooseLocation(MainWindow& window, const QString& location) {
    window.Archive().SetLocationChooser(
        [location](const QString&) { return std::optional<QString>(location); });
    window.Archive().ChooseLocation();
    QVERIFY(QTest::qWaitFor([&window] { return window.Archive().IsIdle(); }, 30000));
  }

  // The first beacons of the two days of test::WriteTwoDayLogs.
  static constexpr double kFirstDay = static_cast<double>(test::kFirstBeaconMs / 1000);
  static constexpr double kSecondDay = kFirstDay + 86400;

  // The window shown, on its Trend tab.
  static TrendTab* ShowTrend(test::WindowUnderTest& ui) {
    ui.window.show();
    if (!QTest::qWaitForWindowExposed(&ui.window)) return nullptr;
    ui.Channels().setCurrentWidget(&ui.window.TrendView());
    return &ui.window.TrendView();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  void KeptLoadOpensAsAPassAfterARestart() {
    const QString log = PathIn("pass.kss");
    test::WriteKissLog(log, 5);
    const QString archive = PathIn("archive.sqlite");
    std::vector<ChannelValues> loaded;
    {
      auto first = Window();
      QVERIFY(first->window.Archive().KeepsInArchive());  // on by default
      QVERIFY(first->Menus().keep_in_archive->isChecked());
      ChooseLocation(first->window, archive);
      first->window.OpenLogs({log});
      QVERIFY(first->WaitIdle());
      QCOMPARE(first->Status(), log + QStringLiteral("; 5 new beacons kept, 0 already in the archive"));
      loaded = RecordValues(first->session);
      QCOMPARE(loaded.size(), size_t{5});
      first->window.OpenLogs({log});
      QVERIFY(first->WaitIdle());
      QCOMPARE(first->Status(), log + QStringLiteral("; 0 new beacons kept, 5 already in the archive"));
    }

    auto second = Window();
    QCOMPARE(second->window.Archive().Location(), archive);
    PassBrowser* browser = second->ShowPasses();
    QVERIFY(browser != nullptr);
    QCOMPARE(browser->Shown().rowCount(), 1);
    QCOMPARE(browser->Shown().PassAt(0).beacons, int64_t{5});
    QCOMPARE(browser->Shown().PassAt(0).start, test::kFirstBeaconMs / 1000);
    test::WindowUnderTest::OpenRow(*browser, 0);
    QVERIFY(second->WaitIdle());
    const std::vector<ChannelValues> reopened = RecordValues(second->session);
    QCOMPARE(reopened.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
      QVERIFY2(SameValues(reopened[i], loaded[i]), qPrintable(QString::number(i)));
    QVERIFY2(QString::fromStdString(second->window.Loads().CurrentLogPath())
                 .endsWith(QStringLiteral("/pass_20150225_1325")),
             second->window.Loads().CurrentLogPath().c_str());
    QCOMPARE(second->ValueText(1), QStringLiteral("1"));
  }

  void KeepOffLeavesTheArchiveAlone() {
    const QString log = PathIn("pass.kss");
    test::WriteKissLog(log, 3);
    auto ui = Window();
    ChooseLocation(ui->window, PathIn("archive.sqlite"));
    QFile::remove(PathIn("archive.sqlite"));
    ui->Menus().keep_in_archive->trigger();
    QVERIFY(!ui->window.Archive().KeepsInArchive());
    ui->window.OpenLogs({log});
    QVERIFY(ui->WaitIdle());
    QCOMPARE(ui->Status(), log);
    QVERIFY(!QFile::exists(PathIn("archive.sqlite")));
    // Remembered for the next window.
    QVERIFY(!Window()->window.Archive().KeepsInArchive());
  }

  void TrendShowsTwoPassesADayApartWithAGapBetween() {
    const test::TwoDayLogs days = test::WriteTwoDayLogs(dir_->path());
    auto ui = Window();
    ChooseLocation(ui->window, PathIn("archive.sqlite"));
    ui->window.OpenLogs({days.first});
    QVERIFY(ui->WaitIdle());
    ui->window.OpenLogs({days.second});
    QVERIFY(ui->WaitIdle());
    QVERIFY2(ui->Status().endsWith(QStringLiteral("; 4 new beacons kept, 0 already in the archive")),
             qPrintable(ui->Status()));

    TrendTab* shown = ShowTrend(*ui);
    QVERIFY(shown != nullptr);
    TrendTab& trend = *shown;
    // NumResets, the beacon's number, chosen on the tab by its name.
    trend.ChannelChooser()->setEditText(QStringLiteral("numresets"));
    QTest::keyClick(trend.ChannelChooser(), Qt::Key_Return);
    QVERIFY(ui->WaitIdle());
    QCOMPARE(trend.Channel(), 1);
    const TrendRows& rows = trend.Rows();
    // Points of the first pass, one gap, points of the second pass, in that order.
    int gaps = 0;
    int first_points = 0;
    int second_points = 0;
    for (size_t i = 0; i < rows.Size(); ++i) {
      if (rows.IsGap(i)) {
        QVERIFY(std::isnan(rows.mean[i]) && std::isnan(rows.min[i]) && std::isnan(rows.max[i]));
        QVERIFY(rows.time[i] > kFirstDay + 5 && rows.time[i] < kSecondDay);
        ++gaps;
      } else if (gaps == 0) {
        QVERIFY2(rows.mean[i] >= 10 && rows.mean[i] <= 15, qPrintable(QString::number(rows.mean[i])));
        QVERIFY(std::abs(rows.time[i] - kFirstDay) < 3600);
        ++first_points;
      } else {
        QVERIFY2(rows.mean[i] >= 20 && rows.mean[i] <= 23, qPrintable(QString::number(rows.mean[i])));
        QVERIFY(std::abs(rows.time[i] - kSecondDay) < 3600);
        ++second_points;
      }
    }
    QCOMPARE(gaps, 1);
    QVERIFY(first_points > 0);
    QVERIFY(second_points > 0);
    // The mean line draws the gap as the chart's own NaN.
    QCOMPARE(trend.Chart()->graph(2)->dataCount(), static_cast<int>(rows.Size()));
    QVERIFY2(trend.ToolTipAt(kFirstDay).startsWith(QStringLiteral("2015-02-25 13:2")),
             qPrintable(trend.ToolTipAt(kFirstDay)));

    // Zoomed onto the second pass: read again, finer, without the first.
    trend.Chart()->xAxis->setRange(kSecondDay - 10, kSecondDay + 10);
    trend.Refetch();
    QVERIFY(ui->WaitIdle());
    QVERIFY(trend.Rows().Size() >= 4);
    for (size_t i = 0; i < trend.Rows().Size(); ++i) QVERIFY(!trend.Rows().IsGap(i));
    QCOMPARE(trend.Rows().envelope, false);
  }

  // Opening a pass, from the menu or by a click on the trend, leaves the trend's channel and view as
  // they were and marks the pass on display.
  void TrendKeepsItsChannelAndViewWhenAPassIsOpened() {
    const test::TwoDayLogs days = test::WriteTwoDayLogs(dir_->path());
    auto ui = Window();
    ChooseLocation(ui->window, PathIn("archive.sqlite"));
    ui->window.OpenLogs({days.first, days.second});
    QVERIFY(ui->WaitIdle());
    TrendTab* shown = ShowTrend(*ui);
    QVERIFY(shown != nullptr);
    TrendTab& trend = *shown;
    trend.SetChannel(1);
    QVERIFY(ui->WaitIdle());
    // The user's view: both passes, an hour either side.
    trend.Chart()->xAxis->setRange(kFirstDay - 3600, kSecondDay + 3600);
    QVERIFY(ui->WaitIdle() && QTest::qWaitFor([&trend] { return !trend.IsFetching(); }));
    const QCPRange view = trend.Chart()->xAxis->range();
    QVERIFY(!trend.MarkedPass().has_value());

    PassBrowser* browser = ui->ShowPasses();
    QVERIFY(browser != nullptr);
    QCOMPARE(browser->Shown().rowCount(), 2);
    test::WindowUnderTest::OpenRow(*browser, browser->Shown().PassAt(0).beacons == 6 ? 0 : 1);
    QVERIFY(ui->WaitIdle());
    QCOMPARE(ui->session.store.RecordCount(), 6);
    QCOMPARE(ui->window.History().Chart()->Series()[0].name, QStringLiteral("Y- internal Temp"));
    QVERIFY(ui->WaitIdle());
    QCOMPARE(trend.Channel(), 1);
    QCOMPARE(trend.ChannelChooser()->currentText(), QStringLiteral("NumResets"));
    QCOMPARE(trend.Chart()->xAxis->range().lower, view.lower);
    QCOMPARE(trend.Chart()->xAxis->range().upper, view.upper);
    QVERIFY(trend.MarkedPass().has_value());
    QCOMPARE(trend.MarkedPass()->start, test::kFirstBeaconMs / 1000);

    // A click on the second pass opens it.
    trend.Chart()->replot(QCustomPlot::rpImmediateRefresh);
    const QPoint second(static_cast<int>(trend.Chart()->xAxis->coordToPixel(kSecondDay + 2)),
                        trend.Chart()->axisRect()->rect().center().y());
    QTest::mouseClick(trend.Chart(), Qt::LeftButton, Qt::NoModifier, second);
    QTRY_COMPARE(ui->session.store.RecordCount(), 4);
    QVERIFY(ui->WaitIdle());
    QCOMPARE(trend.MarkedPass()->start, test::kFirstBeaconMs / 1000 + 86400);
    QCOMPARE(trend.Channel(), 1);
    QCOMPARE(trend.Chart()->xAxis->range().lower, view.lower);

    // Another log on display: no pass marked.
    ui->window.OpenLogs({days.first});
    QVERIFY(ui->WaitIdle());
    QVERIFY(!trend.MarkedPass().has_value());
  }

  void NoArchiveAtTheLocationIsNamedAndTheLoadWorks() {
    const QString log = PathIn("pass.kss");
    test::WriteKissLog(log, 4);
    const QString notes = PathIn("notes.txt");
    {
      QFile file(notes);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("shopping list\nnot an archive\n");
    }
    const QByteArray before = test::ReadBytes(notes);
    auto ui = Window();
    ChooseLocation(ui->window, notes);
    QVERIFY2(ui->Status().contains(notes), qPrintable(ui->Status()));
    ui->window.OpenLogs({log});
    QVERIFY(ui->WaitIdle());
    QVERIFY2(ui->Status().startsWith(log + QStringLiteral("; ")), qPrintable(ui->Status()));
    QVERIFY2(ui->Status().contains(notes), qPrintable(ui->Status()));
    QCOMPARE(ui->session.store.RecordCount(), 4);
    QCOMPARE(ui->ValueText(1), QStringLiteral("1"));
    QCOMPARE(test::ReadBytes(notes), before);
  }

  // The station of the user: asked once, the first time the window keeps a beacon, kept in the settings
  // file as vorsta-archive station keeps it, carried by every reception the window keeps, and shown in
  // the caption ("no station" while none is set). A station set before is never asked for; a question
  // declined keeps the receptions under "unknown" and is not asked again.
  void TheWindowKeepsItsReceptionsUnderTheUsersStation_data() {
    QTest::addColumn<QString>("set_before");
    QTest::addColumn<QString>("answer");  // empty: declined
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("station");
    QTest::newRow("asked") << QString() << QStringLiteral("DL1ABC") << 1 << QStringLiteral("DL1ABC");
    QTest::newRow("set before") << QStringLiteral("OK2XYZ") << QString() << 0 << QStringLiteral("OK2XYZ");
    QTest::newRow("declined") << QString() << QString() << 1 << QStringLiteral("unknown");
  }
  void TheWindowKeepsItsReceptionsUnderTheUsersStation() {
    QFETCH(QString, set_before);
    QFETCH(QString, answer);
    QFETCH(int, asked);
    QFETCH(QString, station);
    if (!set_before.isEmpty()) QVERIFY(SetStationOfUser(LocalPath(SettingsFile()), LocalPath(set_before)).ok);
    const QString log = PathIn("pass.kss");
    test::WriteKissLog(log, 3);
    const QString archive = PathIn("archive.sqlite");
    auto ui = Window();
    int questions = 0;
    ui->window.Archive().SetStationChooser([&questions, answer](const QString&, auto reply) {
      ++questions;
      reply(answer.isEmpty() ? std::optional<QString>() : std::optional<QString>(answer));
    });
    QCOMPARE(ui->window.windowTitle(), Caption(set_before));
    ChooseLocation(ui->window, archive);
    QCOMPARE(questions, 0);
    for (int load = 0; load < 2; ++load) {
      ui->window.OpenLogs({log});
      QVERIFY(ui->WaitIdle());
    }
    QCOMPARE(questions, asked);
    const QString kept_name = set_before.isEmpty() ? answer : set_before;
    QCOMPARE(ui->window.windowTitle(), Caption(kept_name) + QStringLiteral(" - pass.kss"));
    QCOMPARE(StationSet(), kept_name);
    QCOMPARE(StationsOfTheOnlyPass(archive), std::vector<std::string>{LocalPath(station)});
  }

  // The question for the station holds no load back: the records show, and can be looked at, while it
  // waits for the user; the load's beacons wait with it and are kept under the answer once it comes.
  void TheStationQuestionHoldsNoRecordsBack() {
    const QString log = PathIn("pass.kss");
    test::WriteKissLog(log, 3);
    const QString archive = PathIn("archive.sqlite");
    auto ui = Window();
    ui->window.Archive().SetStationChooser(StationDialogChooser(&ui->window));
    ChooseLocation(ui->window, archive);
    ui->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui->window));
    bool shown_while_asked = false;
    bool answered = false;
    QElapsedTimer asked;
    QTimer answerer;
    answerer.setInterval(20);
    connect(&answerer, &QTimer::timeout, this, [&] {
      auto* question = ui->window.findChild<QInputDialog*>();
      if (answered || question == nullptr || !question->isVisible()) return;
      if (!asked.isValid()) asked.start();
      if (ui->session.store.RecordCount() == 3 && ui->PositionText() == QStringLiteral("#1 / 3"))
        shown_while_asked = true;
      if (!shown_while_asked && asked.elapsed() < 3000) return;
      answered = true;
      question->setTextValue(QStringLiteral("DL1ABC"));
      question->accept();
    });
    answerer.start();
    ui->window.OpenLogs({log});
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QVERIFY(ui->WaitIdle());
    QVERIFY(shown_while_asked);
    QCOMPARE(ui->window.windowTitle(), Caption(QStringLiteral("DL1ABC")) + QStringLiteral(" - pass.kss"));
    QCOMPARE(StationsOfTheOnlyPass(archive), std::vector<std::string>{"DL1ABC"});
  }

  // "Archive > Station..." sets the station, or changes it, at any time, as vorsta-archive station does.
  void TheStationIsSetAndChangedFromTheMenu() {
    auto ui = Window();
    QCOMPARE(ui->window.windowTitle(), Caption({}));
    QString offered;
    QString answer = QStringLiteral("OK2XYZ");
    ui->window.Archive().SetStationChooser([&](const QString& current, auto reply) {
      offered = current;
      reply(std::optional<QString>(answer));
    });
    ui->Menus().archive_station->trigger();
    QCOMPARE(offered, QString());
    QCOMPARE(StationSet(), QStringLiteral("OK2XYZ"));
    QCOMPARE(ui->window.windowTitle(), Caption(QStringLiteral("OK2XYZ")));
    answer = QStringLiteral("DL1ABC");
    ui->Menus().archive_station->trigger();
    QCOMPARE(offered, QStringLiteral("OK2XYZ"));
    QCOMPARE(StationSet(), QStringLiteral("DL1ABC"));
    QCOMPARE(ui->window.windowTitle(), Caption(QStringLiteral("DL1ABC")));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ArchiveCommandsTest)
#include "archive_commands_test.moc"
