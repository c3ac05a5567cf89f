// The pass browser: its table ordered by every column's value (a duration or a count as a number, not
// as text) and filtered by UTC dates, station and text; Enter and a double click open the pass in the
// window; "Forget..." says how many receptions go before they go, from a real SQLite archive.
#include <QAbstractItemModelTester>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "test_logs.h"
#include "ui/pass_browser.h"
#include "ui/pass_browser_model.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kFeb25 = 1424822400;  // 2015-02-25 00:00:00 UTC

struct NamedPass {
  char name;
  Pass pass;
};

// A: 59 s, 60 beacons; B: 2 h, 9 beacons, two stations; C: 10 h across midnight, 100 beacons, no
// station; D: 105 s, 1000 beacons. Ordered as text, "10:00:00" < "2:00:00" and "1000" < "60" < "9".
const std::vector<NamedPass>& Passes() {
  static const std::vector<NamedPass> passes = {
      {'A', {kFeb25 + 48310, kFeb25 + 48369, 60, {"DK3WN"}, 1}},
      {'B', {kFeb25 + kDay, kFeb25 + kDay + 7200, 9, {"OH7SV", "QZ9XQ"}, 2}},
      {'C', {kFeb25 + 4 * kDay + 72000, kFeb25 + 5 * kDay + 21600, 100, {}, 3}},
      {'D', {kFeb25 + 13 * kDay + 39600, kFeb25 + 13 * kDay + 39705, 1000, {"QZ9XQ"}, 1}},
  };
  return passes;
}

int64_t JulianDay(const char* date) {
  return QDate::fromString(QString::fromLatin1(date), Qt::ISODate).toJulianDay();
}

}  // namespace

class PassBrowserTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;

  QString PathIn(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

  // A window keeping in an archive file of its own two passes a day apart: 6 beacons, then 4.
  std::unique_ptr<test::WindowUnderTest> WindowOverTwoPasses() const {
    auto ui = std::make_unique<test::WindowUnderTest>();
    ui->window.Archive().SetKeepInArchive(true);
    const QString archive = PathIn("archive.sqlite");
    ui->window.Archive().SetLocationChooser(
        [archive](const QString&) { return std::optional<QString>(archive); });
    ui->window.Archive().ChooseLocation();
    const test::TwoDayLogs logs = test::WriteTwoDayLogs(dir_->path());
    ui->window.OpenLogs({logs.first, logs.second});
    if (!ui->WaitIdle()) return nullptr;
    return ui;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  void OrderAndFilter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("from");  // UTC dates; empty: no limit
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // the passes shown, in order

    const QString none;
    QTest::newRow("start, newest first")
        << int{PassTableModel::kStart} << true << none << none << none << none << QStringLiteral("DCBA");
    QTest::newRow("end") << int{PassTableModel::kEnd} << false << none << none << none << none
                         << QStringLiteral("ABCD");
    QTest::newRow("duration as a number")
        << int{PassTableModel::kDuration} << false << none << none << none << none << QStringLiteral("ADBC");
    QTest::newRow("beacons as a number")
        << int{PassTableModel::kBeacons} << false << none << none << none << none << QStringLiteral("BACD");
    QTest::newRow("beacons, most first")
        << int{PassTableModel::kBeacons} << true << none << none << none << none << QStringLiteral("DCAB");
    QTest::newRow("sources, equal ones by start")
        << int{PassTableModel::kSources} << false << none << none << none << none << QStringLiteral("ADBC");
    QTest::newRow("stations") << int{PassTableModel::kStations} << false << none << none << none << none
                              << QStringLiteral("CABD");
    QTest::newRow("days, both ends included")
        << int{PassTableModel::kStart} << false << QStringLiteral("2015-02-26")
        << QStringLiteral("2015-03-01") << none << none << QStringLiteral("BC");
    QTest::newRow("a pass that ends on the day")
        << int{PassTableModel::kStart} << false << QStringLiteral("2015-03-02")
        << QStringLiteral("2015-03-02") << none << none << QStringLiteral("C");
    QTest::newRow("up to a day") << int{PassTableModel::kStart} << false << none
                                 << QStringLiteral("2015-02-25") << none << none << QStringLiteral("A");
    QTest::newRow("station") << int{PassTableModel::kStart} << false << none << none
                             << QStringLiteral("QZ9XQ") << none << QStringLiteral("BD");
    QTest::newRow("station and days") << int{PassTableModel::kStart} << false << QStringLiteral("2015-03-01")
                                      << none << QStringLiteral("QZ9XQ") << none << QStringLiteral("D");
    QTest::newRow("text, case ignored") << int{PassTableModel::kStart} << false << none << none << none
                                        << QStringLiteral("oh7") << QStringLiteral("B");
    QTest::newRow("text of a duration") << int{PassTableModel::kStart} << false << none << none << none
                                        << QStringLiteral("10:00:00") << QStringLiteral("C");
    QTest::newRow("text of an end") << int{PassTableModel::kStart} << false << none << none << none
                                    << QStringLiteral("2015-03-02") << QStringLiteral("C");
    QTest::newRow("text of a count") << int{PassTableModel::kStart} << false << none << none << none
                                     << QStringLiteral("1000") << QStringLiteral("D");
    QTest::newRow("text across two cells") << int{PassTableModel::kStart} << false << none << none << none
                                           << QStringLiteral("09 0:00") << QString();
  }

  void OrderAndFilter() {
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, station);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    std::vector<Pass> passes;
    for (const NamedPass& named : Passes()) passes.push_back(named.pass);
    PassTableModel model;
    const QAbstractItemModelTester model_rules(&model,
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetPasses(passes);
    PassFilterModel filter;
    const QAbstractItemModelTester filter_rules(&filter,
                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.SetPassModel(&model);
    auto day = [](const QString& date) {
      return date.isEmpty() ? std::nullopt
                            : std::optional<int64_t>(UtcMidnightOfJulianDay(JulianDay(qPrintable(date))));
    };
    filter.SetDays(day(from), day(to));
    filter.SetStation(station);
    filter.SetText(text);
    filter.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);

    QString names;
    for (int row = 0; row < filter.rowCount(); ++row) {
      for (const NamedPass& named : Passes()) {
        if (named.pass.start == filter.PassAt(row).start) names += QLatin1Char(named.name);
      }
    }
    QCOMPARE(names, shown);
  }

  void CellTexts() {
    PassTableModel model;
    const QAbstractItemModelTester model_rules(&model,
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetPasses({Passes()[2].pass});
    QCOMPARE(model.CellText(0, PassTableModel::kStart), QStringLiteral("2015-03-01 20:00:00"));
    QCOMPARE(model.CellText(0, PassTableModel::kEnd), QStringLiteral("2015-03-02 06:00:00"));
    QCOMPARE(model.CellText(0, PassTableModel::kDuration), QStringLiteral("10:00:00"));
    QCOMPARE(model.CellText(0, PassTableModel::kStations), QString());
    model.SetPasses({Passes()[1].pass});
    QCOMPARE(model.CellText(0, PassTableModel::kStations), QStringLiteral("OH7SV, QZ9XQ"));
    QCOMPARE(model.Stations(), QStringList({QStringLiteral("OH7SV"), QStringLiteral("QZ9XQ")}));
    QCOMPARE(DurationText(59), QStringLiteral("0:00:59"));
    QCOMPARE(UtcJulianDay(-1), JulianDay("1969-12-31"));
    QCOMPARE(UtcJulianDay(kFeb25 + kDay - 1), JulianDay("2015-02-25"));
  }

  // Double click, then Enter on a row the filters leave; the dates and the text both filter.
  void EnterAndDoubleClickOpenThePass() {
    auto ui = WindowOverTwoPasses();
    QVERIFY(ui != nullptr);
    PassBrowser* browser = ui->ShowPasses();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    QCOMPARE(browser->Shown().rowCount(), 2);
    QCOMPARE(browser->Shown().PassAt(0).beacons, int64_t{4});  // newest first
    QCOMPARE(browser->focusWidget(), browser->Table());        // Enter opens at once

    QTableView* table = browser->Table();
    const QRect older = table->visualRect(browser->Shown().index(1, PassTableModel::kBeacons));
    // The click before, as a user's double click begins with one.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, older.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, older.center());
    QVERIFY(ui->WaitIdle());
    QCOMPARE(ui->session.store.RecordCount(), 6);
    QVERIFY(browser->isVisible());  // open beside the window for the next pass

    browser->FromDate()->setDate(QDate(2015, 2, 26));
    QCOMPARE(browser->Shown().rowCount(), 1);
    browser->FromDate()->setDate(browser->FromDate()->minimumDate());
    browser->TextFilter()->setText(QStringLiteral("2015-02-26 13:25"));
    QCOMPARE(browser->Shown().rowCount(), 1);
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(ui->WaitIdle());
    QCOMPARE(ui->session.store.RecordCount(), 4);
    QCOMPARE(ui->ValueText(1), QStringLiteral("20"));
  }

  // No archive yet, or a file that is none of ours: the browser says so, naming the location.
  void SaysWhyNoPassIsListed_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no file
    QTest::addColumn<QString>("said");
    QTest::newRow("no archive yet") << QByteArray() << QStringLiteral(": no pass in the archive");
    QTest::newRow("not an archive") << QByteArray("a text file, not an archive\n") << QString();
  }

  void SaysWhyNoPassIsListed() {
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    const QString location = PathIn("archive.sqlite");
    if (!content.isEmpty()) {
      QFile file(location);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    test::WindowUnderTest ui;
    ui.window.Archive().SetLocationChooser(
        [location](const QString&) { return std::optional<QString>(location); });
    ui.window.Archive().ChooseLocation();
    QVERIFY(ui.WaitIdle());
    QCOMPARE(QFile::exists(location), !content.isEmpty());  // choosing makes nothing
    PassBrowser* browser = ui.ShowPasses();
    QVERIFY(browser != nullptr);
    QCOMPARE(browser->Shown().rowCount(), 0);
    QVERIFY2(browser->StateText().contains(location), qPrintable(browser->StateText()));
    if (!said.isEmpty()) QCOMPARE(browser->StateText(), location + said);
    QVERIFY(!browser->ForgetButton()->isEnabled());
  }

  // The browser opens beside the window, over none of it, when the screen has room there.
  void PassesOpenBesideTheWindow() {
    test::WindowUnderTest ui;
    ui.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
    const QRect available = ui.window.screen()->availableGeometry();
    ui.window.move(available.topLeft());
    QTRY_COMPARE(ui.window.frameGeometry().topLeft(), available.topLeft());
    PassBrowser* browser = ui.ShowPasses();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    if (available.width() < ui.window.frameGeometry().width() + browser->frameGeometry().width())
      QSKIP("the screen has no room beside the window");
    QTRY_VERIFY2(!browser->frameGeometry().intersects(ui.window.frameGeometry()),
                 qPrintable(QStringLiteral("browser at %1,%2").arg(browser->x()).arg(browser->y())));
    QVERIFY(available.contains(browser->frameGeometry()));
  }

  // Declined, nothing goes; a source's receptions go and the pass stays with the other source's; then
  // the pass goes. Each question gives the count of a dry run, and the list is read again after.
  void ForgetAsksWithTheCountAndForgets() {
    auto ui = WindowOverTwoPasses();
    QVERIFY(ui != nullptr);
    // The first pass once more from a second log: its beacons gain a second source.
    QVERIFY(QFile::copy(PathIn("day1.kss"), PathIn("copy.kss")));
    ui->window.OpenLogs({PathIn("copy.kss")});
    QVERIFY(ui->WaitIdle());
    PassBrowser* browser = ui->ShowPasses();
    QVERIFY(browser != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    const int width = browser->width();
    browser->Table()->setCurrentIndex(browser->Shown().index(1, 0));
    QCOMPARE(browser->CurrentPass()->beacons, int64_t{6});
    QCOMPARE(browser->CurrentPass()->sources, int64_t{2});

    std::vector<std::string> offered;
    bool source_chosen = true;
    browser->SetForgetChooser([&](const Pass& pass, const std::vector<std::string>& sources) {
      offered = sources;
      for (const std::string& source : sources) {
        if (source_chosen && QString::fromStdString(source).endsWith(QStringLiteral("copy.kss")))
          return std::optional<ForgetWhat>(ForgetWhat{ForgetWhat::Kind::kSource, source, 0});
      }
      return std::optional<ForgetWhat>(ForgetWhat{ForgetWhat::Kind::kPass, {}, pass.start});
    });
    QString question;
    bool confirm = false;
    browser->SetForgetConfirmer([&](const QString& asked) {
      question = asked;
      return confirm;
    });

    browser->ForgetButton()->click();
    QVERIFY(ui->WaitIdle() && QTest::qWaitFor([browser] { return !browser->IsBusy(); }));
    QCOMPARE(offered.size(), size_t{2});
    QVERIFY2(question.startsWith(QStringLiteral("Forget 6 receptions of the source ")), qPrintable(question));
    QVERIFY2(question.endsWith(
                 QStringLiteral("\n0 beacons with no reception left, 6 beacons keep other receptions.")),
             qPrintable(question));
    QCOMPARE(browser->CurrentPass()->sources, int64_t{2});  // declined: nothing forgotten

    confirm = true;
    browser->ForgetButton()->click();
    QVERIFY(ui->WaitIdle() && QTest::qWaitFor([browser] { return !browser->IsBusy(); }));
    QVERIFY2(browser->StateText().startsWith(QStringLiteral("forgot 6 receptions of the source ")),
             qPrintable(browser->StateText()));
    // What it says, however long, never widens the browser.
    QCoreApplication::processEvents();
    QCOMPARE(browser->width(), width);
    QCOMPARE(browser->Shown().rowCount(), 2);
    QCOMPARE(browser->CurrentPass()->beacons, int64_t{6});  // the same pass, still selected
    QCOMPARE(browser->CurrentPass()->sources, int64_t{1});

    source_chosen = false;
    browser->ForgetButton()->click();
    QVERIFY(ui->WaitIdle() && QTest::qWaitFor([browser] { return !browser->IsBusy(); }));
    QCOMPARE(question,
             QStringLiteral("Forget 6 receptions of the pass 2015-02-25 13:25:10 to 2015-02-25 13:25:15 "
                            "UTC?\n6 beacons with no reception left, 0 beacons keep other receptions."));
    QCOMPARE(browser->Shown().rowCount(), 1);
    QCOMPARE(browser->Shown().PassAt(0).beacons, int64_t{4});
    // The archive itself, opened anew, holds the second pass only.
    ArchiveOpenOptions options;
    options.access = ArchiveAccess::kRead;
    ArchiveOpenResult opened = OpenArchive(PathIn("archive.sqlite").toStdString(), options);
    QVERIFY(opened.store != nullptr);
    const PassesResult listed = ListPasses(*opened.store, {0, int64_t{1} << 40});
    QVERIFY(listed.ok);
    QCOMPARE(listed.passes.size(), size_t{1});
    QCOMPARE(listed.passes[0].beacons, int64_t{4});
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::PassBrowserTest)
#include "pass_browser_test.moc"
