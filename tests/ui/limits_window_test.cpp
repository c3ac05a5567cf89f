// Channel limits on the window: value boxes coloured and signed by their state with the limits in
// their tooltips, the "Alarms" tab with acknowledgement and its clicks, the status line after a load
// and in a live session, the limit bands of the history chart, and which limits file the window reads.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

#include "limits/limits_file.h"
#include "support/fifo_release.h"
#include "test_logs.h"
#include "ui/alarms_panel.h"
#include "ui/channel_panel.h"
#include "ui/limit_bands.h"
#include "ui/local_path.h"
#include "ui/regional_text.h"
#include "ui/window_limits.h"
#include "ui/window_style.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

// These indices address both a record's value array and the catalogue. Only the first two are
// named in kLimits, so kOther falls back to the "no limits in set" tooltip.
constexpr int kBattery = 26;   // "Battery Volt", V
constexpr int kComputer = 18;  // "FCPU TEMP 0", deg C
constexpr int kOther = 27;     // no limits
// A quiet NaN marks a value a record does not have. The fourth flight computer value uses it, so
// its box shows empty text and the "missing value" state rather than a limit state.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// "active" picks the set the window uses. The flight computer has only high limits, so no low
// value of it is ever flagged. The battery's persistence of 2 needs two records in a row beyond a
// limit before its state changes.
constexpr const char* kLimits = R"(active: nominal
sets:
  nominal:
    "Battery Volt": {red_low: 6.4, yellow_low: 7.0, yellow_high: 8.4, red_high: 8.5, persistence: 2,
                     note: "battery"}
    "FCPU TEMP 0": {yellow_high: 60, red_high: 70}
)";

// A text that fails to parse ends the whole run through qFatal, rather than letting every test
// fail later against an empty set.
LimitSet TestLimits() {
  const LimitsRead read = ParseLimits(kLimits, "test.yaml");
  if (!read.limits) qFatal("%s", read.error.c_str());
  return read.limits->Active();
}

// Four records: the battery nominal, red for one record (persistence 2: no state change), red, then
// above its yellow limit; the flight computer yellow, red, then missing.
constexpr double kBatteryValues[] = {7.5, 6.2, 6.2, 8.45};
// Worked through kLimits: 65 lies above yellow_high 60 but under red_high 70, so it is yellow; 75
// is red. For the battery, 8.45 lies between yellow_high 8.4 and red_high 8.5, so it is yellow,
// not red.
constexpr double kComputerValues[] = {20, 65, 75, kMissing};

// FillStore calls the lambda with record numbers from 1, so n - 1 indexes the four-entry arrays.
// The store must hold exactly four records for that indexing to stay inside them. Every channel
// other than the two limited ones gets 1.0.
void FillAlarmStore(Session& session) {
  test::FillStore(session, 4, [](int n, int channel) {
    const auto i = static_cast<size_t>(n - 1);
    if (channel == kBattery) return kBatteryValues[i];
    if (channel == kComputer) return kComputerValues[i];
    return 1.0;
  });
}

// A configuration folder of the test's own as XDG_CONFIG_HOME while it lives, for the user's limits file.
class UserConfig {
 public:
  // The earlier value is saved before it is overwritten. qgetenv gives a null byte array for an
  // unset variable, and the destructor relies on that to tell unset apart from set-but-empty.
  UserConfig() : saved_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    // The subfolder is made here because QFile does not create missing folders, and WriteLimits
    // would otherwise fail to open the file.
    QDir(folder_.path()).mkpath(QStringLiteral("vorsta"));
  }
  // The environment is put back as it was: unset if it was unset, its old value otherwise. This
  // keeps later tests in the same run from reading this folder.
  ~UserConfig() {
    if (saved_.isNull()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", saved_);
    }
  }
  UserConfig(const UserConfig&) = delete;
  UserConfig& operator=(const UserConfig&) = delete;

  // This is the path that ReadWindowLimits ends up reading while the variable points here. The
  // tests below compare the returned path against it.
  QString LimitsFile() const { return folder_.filePath(QStringLiteral("vorsta/limits.yaml")); }
  // Truncate makes a shorter second text replace the first entirely. The result is false when the
  // file cannot be opened or write returns -1.
  bool WriteLimits(const char* text) const {
    QFile file(LimitsFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) >= 0;
  }

 private:
  // Declared before saved_, so it is built first and destroyed last. The destructor body has
  // already restored the variable before the folder is removed.
  QTemporaryDir folder_;
  QByteArray saved_;
};

// Marks the cases below expect before a value: up for above a limit, down for below. One mark
// means yellow and two mean red.
const QString kUp = QStringLiteral("\u25B2");
const QString kDown = QStringLiteral("\u25BC");

}  // namespace

class LimitsWindowTest : public QObject {
  Q_OBJECT

 private:
  // style_ keeps this formatter's address. Declaring it first builds it before style_ and destroys
  // it after style_.
  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_{'.', &date_formatter_};

  // State colours are compared on the Base role, which is the fill of a line edit's text area.
  static QColor BoxColour(const ChannelPanel& panel, int channel) {
    return panel.ValueBox(channel)->palette().color(QPalette::Base);
  }

 private slots:
  // Under the C locale the expected texts use a dot as decimal separator on any host, as in
  // "7.50".
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // The states are evaluated over the whole store by Update before the panel is given them. The
  // panel then only reads them for each record it shows.
  void ValueBoxesShowTheStateByColourAndSign() {
    Session session;
    FillAlarmStore(session);
    LoadLimitStates states(TestLimits());
    states.Update(session.store);
    ChannelPanel panel(session.store, style_);
    panel.SetLimitStates(&states);

    // Traced: record 2's battery 6.2 is below red_low 6.4 but is only the first such record, so it
    // stays nominal. Record 3 is the second in a row and turns red with two down marks. Record 4
    // is one up mark, yellow.
    const struct {
      int record;
      int channel;
      QString text;
      QColor colour;
      const char* state;  // in the tooltip
    } cases[] = {
        {1, kBattery, "7.50", kValueBoxColour, "nominal"},
        {2, kBattery, "6.20", kValueBoxColour, "nominal"},  // one red value of two needed
        {3, kBattery, kDown + kDown + " 6.20", kRedStateColour, "red"},
        {4, kBattery, kUp + " 8.45", kYellowStateColour, "yellow"},
        {2, kComputer, kUp + " 65.00", kYellowStateColour, "yellow"},
        {3, kComputer, kUp + kUp + " 75.00", kRedStateColour, "red"},
        {4, kComputer, "", kValueBoxColour, "missing value"},
        {3, kOther, "1.00", kValueBoxColour, nullptr},
    };
    // The cursor must sit at 0 so the start of the text, where the marks are, stays in view. The
    // tooltip's last line names the state of the record shown.
    for (const auto& c : cases) {
      panel.ShowRecord(c.record);
      const QString where = QStringLiteral("record %1 channel %2").arg(c.record).arg(c.channel);
      QVERIFY2(panel.ValueBox(c.channel)->text() == c.text,
               qPrintable(where + ": " + panel.ValueBox(c.channel)->text()));
      QVERIFY2(BoxColour(panel, c.channel) == c.colour, qPrintable(where));
      QCOMPARE(panel.ValueBox(c.channel)->cursorPosition(), 0);
      const QString tip = panel.ValueBox(c.channel)->toolTip();
      if (c.state != nullptr) {
        QVERIFY2(tip.endsWith(QStringLiteral("\nthis record: ") + c.state), qPrintable(where + ": " + tip));
      } else {
        QCOMPARE(tip, QStringLiteral("no limits in set \"nominal\""));
      }
    }
    // Limits print in their shortest form ("7 V", not "7.00 V"), followed by the persistence line
    // and the set's note.
    QVERIFY(panel.ValueBox(kBattery)->toolTip().startsWith(
        "limits \"nominal\": yellow below 7 V or above 8.4 V, red below 6.4 V or above 8.5 V\n"
        "after 2 beacons in a row\nbattery\n"));

    // An alarm's colour stays on the selected box, which is light yellow only when nothing is wrong.
    panel.ShowRecord(3);
    // The sequence first selects the battery while it is red, then moves the selection away, then
    // selects it again and steps to nominal record 1. There the selected colour returns.
    // ClearValues then drops the red of the computer box from record 3.
    panel.MarkSelected(kBattery);
    QCOMPARE(BoxColour(panel, kBattery), kRedStateColour);
    panel.MarkSelected(kOther);
    QCOMPARE(BoxColour(panel, kBattery), kRedStateColour);
    QCOMPARE(BoxColour(panel, kOther), kSelectedValueBoxColour);
    panel.MarkSelected(kBattery);
    panel.ShowRecord(1);
    QCOMPARE(BoxColour(panel, kBattery), kSelectedValueBoxColour);
    QCOMPARE(BoxColour(panel, kOther), kValueBoxColour);
    panel.ShowRecord(3);
    panel.ClearValues();
    QCOMPARE(BoxColour(panel, kComputer), kValueBoxColour);

    // Without limits: the plain boxes of before.
    panel.SetLimitStates(nullptr);
    // Battery remains selected from the earlier MarkSelected, so with no states its box takes the
    // selected colour and shows no marks.
    panel.ShowRecord(3);
    QCOMPARE(panel.ValueBox(kBattery)->text(), QStringLiteral("6.20"));
    QCOMPARE(BoxColour(panel, kBattery), kSelectedValueBoxColour);
    QCOMPARE(BoxColour(panel, kComputer), kValueBoxColour);
    QCOMPARE(panel.ValueBox(kBattery)->toolTip(), QString());
  }
  // The model tester checks the alarm model's consistency on every change and reports through
  // QtTest. UseLimits is given the set, its file name and an empty third member.
  void AlarmsTabListsNewestFirstWithAcknowledgement() {
    test::WindowUnderTest ui;
    const QAbstractItemModelTester model_rules(&ui.window.Alarms().Model(),
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    ui.window.UseLimits({TestLimits(), QStringLiteral("test.yaml"), {}});
    FillAlarmStore(ui.session);
    ui.window.RefreshAfterLoad();
    AlarmsPanel& alarms = ui.window.Alarms();
    ChannelPanel& tabs = ui.Channels();
    const int tab = tabs.indexOf(&alarms);
    // Four alarms: computer yellow at record 2, battery red and computer red at record 3, battery
    // yellow at record 4. Battery's record 2 is held back by persistence, and the missing value is
    // no alarm.
    QCOMPARE(tabs.tabText(tab), QStringLiteral("Alarms (4)"));
    QCOMPARE(alarms.LimitsLine()->text(), QStringLiteral("limits \"nominal\" from test.yaml"));

    // Records newest first, the channels of a record in catalogue order.
    const QStringList expected[] = {
        {"2015-02-25 13:25:13 UTC", "Battery Volt", "8.45 V", "yellow_high 8.4 V", kUp + " yellow"},
        {"2015-02-25 13:25:12 UTC", "FCPU TEMP 0", "75.00 deg C", "red_high 70 deg C", kUp + kUp + " red"},
        {"2015-02-25 13:25:12 UTC", "Battery Volt", "6.20 V", "red_low 6.4 V", kDown + kDown + " red"},
        {"2015-02-25 13:25:11 UTC", "FCPU TEMP 0", "65.00 deg C", "yellow_high 60 deg C", kUp + " yellow"},
    };
    AlarmModel& model = alarms.Model();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.headerData(AlarmModel::kLimit, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("limit"));
    // Every column of every row is compared, so a column swap or a changed order within a record
    // fails here.
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < AlarmModel::kColumnCount; ++column)
        QCOMPARE(model.data(model.index(row, column), Qt::DisplayRole).toString(), expected[row][column]);
    }
    // The channel cell's tooltip carries the note from the limits file, here the battery's.
    QCOMPARE(model.data(model.index(2, AlarmModel::kChannel), Qt::ToolTipRole).toString(),
             QStringLiteral("battery"));

    // Acknowledged rows stay listed, marked, and out of the count; a step through the records keeps them.
    alarms.Table()->selectionModel()->select(model.index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    alarms.Table()->selectionModel()->select(model.index(3, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    alarms.AcknowledgeButton()->click();
    QCOMPARE(tabs.tabText(tab), QStringLiteral("Alarms (2)"));
    QVERIFY(model.data(model.index(1, AlarmModel::kState), Qt::DisplayRole)
                .toString()
                .endsWith(", acknowledged"));
    // An acknowledged row loses its background colour, while an unacknowledged one keeps it.
    QVERIFY(!model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    QVERIFY(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    // Stepping to another record rebuilds the view. The acknowledgements must survive that step.
    ui.window.Navigator().StepTo(3);
    QVERIFY(model.IsAcknowledged(1) && model.IsAcknowledged(3) && !model.IsAcknowledged(0));

    // A click shows the record and selects its channel.
    ui.window.show();
    tabs.setCurrentWidget(&alarms);
    QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
    // Row 3 is the computer's yellow alarm at record 2. Clicking its value cell must move both
    // panel and navigator to record 2 and select the computer channel, which the history caption
    // then follows.
    const QRect cell = alarms.Table()->visualRect(model.index(3, AlarmModel::kValue));
    QTest::mouseClick(alarms.Table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(ui.Channels().ShownRecord(), 2);
    QCOMPARE(ui.window.Navigator().Position(), 2);
    QCOMPARE(ui.Channels().SelectedChannel(), kComputer);
    QCOMPARE(ui.HistoryCaption(), QStringLiteral("FCPU TEMP 0 (deg C)"));

    // With nothing left unacknowledged, the count drops out of the tab text and the button is
    // disabled.
    alarms.AcknowledgeAllButton()->click();
    QCOMPARE(tabs.tabText(tab), QStringLiteral("Alarms"));
    QVERIFY(!alarms.AcknowledgeAllButton()->isEnabled());

    // A new load forgets what was acknowledged.
    FillAlarmStore(ui.session);
    // Refreshing after a second fill counts as a new load, so all four alarms come back
    // unacknowledged.
    ui.window.RefreshAfterLoad();
    QCOMPARE(tabs.tabText(tab), QStringLiteral("Alarms (4)"));
    QVERIFY(!model.IsAcknowledged(1));
  }

  // The store starts with the four alarm records, all acknowledged, so the records added below are
  // numbered 5, 6 and 7.
  void ALiveSessionRaisesAlarmsAsTheyCome() {
    test::WindowUnderTest ui;
    const QAbstractItemModelTester model_rules(&ui.window.Alarms().Model(),
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    ui.window.UseLimits({TestLimits(), QStringLiteral("test.yaml"), {}});
    FillAlarmStore(ui.session);
    ui.window.RefreshAfterLoad();
    ui.window.Alarms().AcknowledgeAllButton()->click();
    QSignalSpy raised(&ui.window.Alarms(), &AlarmsPanel::Raised);

    // A beacon of no alarm says nothing; one below the battery's yellow limit is said at once.
    const auto add = [&](double battery) {
      // Records go straight into the store one second apart, then RecordsAdded is emitted on the
      // TNC object. The window's alarm check is reached only through that signal.
      TelemetryRecord* record = ui.session.store.Append();
      record->value.fill(1.0);
      record->value[kBattery] = battery;
      record->value[kComputer] = 20;
      record->unix_time = test::kFirstBeaconMs / 1000 + ui.session.store.RecordCount() - 1;
      record->time_text = UtcFrameTimeText(*record->unix_time);
      emit ui.window.Tnc().RecordsAdded();
    };
    ui.StatusLine()->setText(QStringLiteral("connected"));
    // Traced: 7.5 is nominal. 6.9 is below yellow_low 7 only once, so persistence keeps it quiet.
    // 6.8 makes two in a row and raises exactly one alarm, with no modal dialog.
    add(7.5);
    QCOMPARE(raised.count(), 0);
    QCOMPARE(ui.Status(), QStringLiteral("connected"));
    add(6.9);
    add(6.8);
    QCOMPARE(raised.count(), 1);
    QCOMPARE(ui.Status(),
             "alarm: Battery Volt 6.80 V " + kDown + " yellow (yellow_low 7 V) at 2015-02-25 13:25:16 UTC");
    QCOMPARE(ui.Channels().tabText(ui.Channels().indexOf(&ui.window.Alarms())), QStringLiteral("Alarms (1)"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The new alarm goes in at row 0, so row 1 is the older battery yellow alarm acknowledged
    // above.
    QVERIFY(ui.window.Alarms().Model().IsAcknowledged(1));  // the alarms of before stay acknowledged
    // The newest record on display carries its state.
    ui.window.Navigator().StepTo(7);
    QCOMPARE(ui.ValueText(kBattery), kDown + " 6.80");
  }

  // Each case builds a fresh window, so limits and status from an earlier case cannot carry over.
  void TheStatusLineCountsTheChannelsOutOfLimitsAfterALoad() {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("pass.kss"));
    test::WriteKissLog(log, 5);
    const struct {
      const char* limits;  // nullptr: no limits
      const char* said;    // nullptr: nothing about limits
    } cases[] = {
        {nullptr, nullptr},
        {"active: a\nsets:\n  a:\n    \"NumResets\": {red_high: 1000}\n", "no channel out of limits"},
        {"active: a\nsets:\n  a:\n    \"NumResets\": {yellow_high: 3}\n", "1 channel out of limits"},
        {"active: a\nsets:\n  a:\n    \"NumResets\": {yellow_high: 3}\n    \"FCPU TEMP 0\": {red_high: "
         "-1000}\n",
         "2 channels out of limits"},
    };
    // Channels are counted, not records. NumResets over yellow_high 3 in several records still
    // counts once, and red_high -1000 puts the flight computer out in every record.
    for (const auto& c : cases) {
      test::WindowUnderTest ui;
      if (c.limits != nullptr)
        ui.window.UseLimits({ParseLimits(c.limits, "t.yaml").limits->Active(), QStringLiteral("t.yaml"), {}});
      ui.window.OpenLogs({log});
      QVERIFY(ui.WaitIdle());
      QCoreApplication::processEvents();  // the count follows the load's own words
      QCOMPARE(ui.session.store.RecordCount(), 5);
      if (c.said == nullptr) {
        QVERIFY2(!ui.Status().contains(QStringLiteral("out of limits")), qPrintable(ui.Status()));
      } else {
        // The limits count is appended after the load's own status, separated by "; ".
        QVERIFY2(ui.Status().endsWith(QStringLiteral("; ") + c.said), qPrintable(ui.Status()));
      }
    }
  }

  // The limit fields not set here stay unset, so each set below draws only the bands its limits
  // bound.
  void LimitBandsLieBehindTheValues() {
    ChannelLimits all;
    all.red_low = 1;
    all.yellow_low = 2;
    all.yellow_high = 8;
    all.red_high = 9;
    ChannelLimits high_yellow;
    high_yellow.yellow_high = 8;
    ChannelLimits low_red;
    low_red.red_low = 1;
    // Each band: its top and bottom as a value, or "top"/"bottom" of the plot area.
    const struct {
      const ChannelLimits* limits;
      QStringList bands;
      int lines;
    } cases[] = {
        {&all, {"top..9 red", "9..8 yellow", "2..1 yellow", "1..bottom red"}, 4},
        {&high_yellow, {"top..8 yellow"}, 1},
        {&low_red, {"1..bottom red"}, 1},
        {nullptr, {}, 0},
    };
    QCustomPlot plot;
    // An item of the chart's own, added first, must keep index 0 and stay outside the band count
    // through every ShowLimitBands call.
    auto* own_item = new QCPItemText(&plot);  // the chart's own items stay
    // A band edge is printed as its value when placed in plot coordinates. Otherwise it is printed
    // as the given word.
    const auto edge = [](const QCPItemPosition* position, const char* open) {
      return position->typeY() == QCPItemPosition::ptPlotCoords ? QString::number(position->coords().y())
                                                                : QString::fromLatin1(open);
    };
    for (const auto& c : cases) {
      ShowLimitBands(plot, c.limits);
      ShowLimitBands(plot, c.limits);  // again: replaced, not added
      QStringList bands;
      int lines = 0;
      // Only items on the limit bands layer are counted, which leaves own_item out.
      for (int i = 0; i < plot.itemCount(); ++i) {
        if (plot.item(i)->layer()->name() != QLatin1String(kLimitBandsLayer)) continue;
        if (auto* band = qobject_cast<QCPItemRect*>(plot.item(i))) {
          // A strong red with little green tells the red brush from the yellow one.
          const bool red = band->brush().color().red() > 200 && band->brush().color().green() < 100;
          // In axis-rect ratio coordinates, y 0 is the top of the axis rect and y 1 its bottom.
          // Those are the only positions an open edge may take.
          const bool top_is_open =
              band->topLeft->typeY() == QCPItemPosition::ptAxisRectRatio && band->topLeft->coords().y() == 0;
          const bool bottom_is_open = band->bottomRight->typeY() == QCPItemPosition::ptAxisRectRatio &&
                                      band->bottomRight->coords().y() == 1;
          QVERIFY(band->topLeft->typeY() == QCPItemPosition::ptPlotCoords || top_is_open);
          QVERIFY(band->bottomRight->typeY() == QCPItemPosition::ptPlotCoords || bottom_is_open);
          bands << edge(band->topLeft, "top") + ".." + edge(band->bottomRight, "bottom") +
                       (red ? " red" : " yellow");
        } else if (qobject_cast<QCPItemStraightLine*>(plot.item(i)) != nullptr) {
          ++lines;
        }
      }
      QCOMPARE(bands, c.bands);
      QCOMPARE(lines, c.lines);
    }
    QCOMPARE(plot.item(0), static_cast<QCPAbstractItem*>(own_item));

    // Drawn: red above 9, yellow between 8 and 9, the plain background between the limits.
    plot.resize(300, 200);
    plot.yAxis->setRange(0, 10);
    plot.xAxis->setRange(0, 10);
    ShowLimitBands(plot, &all);
    const QImage image = plot.toPixmap(300, 200).toImage();
    const auto pixel = [&](double value) {
      return image.pixelColor(static_cast<int>(plot.xAxis->coordToPixel(5)) + 3,
                              static_cast<int>(plot.yAxis->coordToPixel(value)));
    };
    QVERIFY(pixel(9.5).red() > 200 && pixel(9.5).green() < 230 && pixel(9.5).blue() < 230);
    QVERIFY(pixel(8.5).red() > 200 && pixel(8.5).green() > pixel(9.5).green() && pixel(8.5).blue() < 220);
    QCOMPARE(pixel(5.3), QColor(Qt::white));
    QVERIFY(pixel(0.5).blue() < 230);

    // The history chart of a limited channel has them, another channel none, whatever its style.
    test::WindowUnderTest ui;
    ui.window.UseLimits({TestLimits(), QStringLiteral("test.yaml"), {}});
    FillAlarmStore(ui.session);
    ui.window.RefreshAfterLoad();
    // Only rectangles are counted. The battery has all four limits and gets 4; the computer, with
    // only yellow_high and red_high, gets 2; kOther gets none.
    const auto band_count = [&] {
      int count = 0;
      for (int i = 0; i < ui.HistoryChart()->itemCount(); ++i)
        count += qobject_cast<QCPItemRect*>(ui.HistoryChart()->item(i)) != nullptr ? 1 : 0;
      return count;
    };
    ui.window.SelectChannel(kBattery);
    QCOMPARE(band_count(), 4);
    // Clicking the bars box switches the chart's style, and the bands must be redrawn with it.
    ui.window.History().BarsBox()->click();
    QCOMPARE(band_count(), 4);
    ui.window.SelectChannel(kComputer);
    QCOMPARE(band_count(), 2);
    ui.window.SelectChannel(kOther);
    QCOMPARE(band_count(), 0);
  }

  void TheUsersLimitsFileOverridesTheDefaultAndARefusedOneIsSaid() {
    const UserConfig config;
    const QString user_file = config.LimitsFile();

    // Without a file of the user's: the default installed with the program (here the source tree's).
    const WindowLimits installed = ReadWindowLimits();
    QVERIFY2(installed.set.has_value(), qPrintable(installed.message));
    QCOMPARE(installed.set->name, std::string("nominal"));
    QVERIFY(installed.path.endsWith(QStringLiteral("limits.yaml")) && installed.path != user_file);

    QVERIFY(config.WriteLimits("active: mine\nsets:\n  mine:\n    \"Battery Volt\": {red_low: 7.9}\n"));
    const WindowLimits mine = ReadWindowLimits();
    QVERIFY(mine.set.has_value());
    QCOMPARE(mine.set->name, std::string("mine"));
    QCOMPARE(mine.path, user_file);
    // Only the battery is limited in the user's set.
    QVERIFY(mine.set->Limits(kBattery) != nullptr && mine.set->Limits(kOther) == nullptr);

    // A refused file is not replaced by the default: the window goes on without limits and says so.
    QVERIFY(config.WriteLimits("active: mine\nsets:\n  mine:\n    \"Batery Volt\": {red_low: 7.9}\n"));
    const WindowLimits refused = ReadWindowLimits();
    QVERIFY(!refused.set.has_value());
    QVERIFY2(refused.message.startsWith("limits refused: " + user_file + ":4:"), qPrintable(refused.message));

    // A FIFO there is refused at once, never opened to wait for a writer.
    QVERIFY(QFile::remove(user_file));
    const test::FifoRelease fifo(LocalPath(user_file));
    QVERIFY(fifo.Made());
    const WindowLimits not_regular = ReadWindowLimits();
    QVERIFY(!fifo.HadToRelease());
    QVERIFY(!not_regular.set.has_value());
    QCOMPARE(not_regular.message,
             "limits refused: cannot read \"" + user_file + "\": it is a FIFO, not a regular file");

    // The refusal replaces the limits in use rather than keeping the earlier set. No alarms are
    // listed, values show without marks, and tooltips are empty.
    test::WindowUnderTest ui;
    ui.window.UseLimits(mine);
    ui.window.UseLimits(refused);
    QCOMPARE(ui.Status(), refused.message);
    FillAlarmStore(ui.session);
    ui.window.RefreshAfterLoad();
    QCOMPARE(ui.window.Alarms().Model().rowCount(), 0);
    QCOMPARE(ui.window.Alarms().LimitsLine()->text(), refused.message);
    QCOMPARE(ui.ValueText(kBattery), QStringLiteral("7.50"));
    QCOMPARE(ui.ValueBox(kBattery)->toolTip(), QString());
  }

  // A refused file turns every alarm off: after a load has written its own status, the Alarms tab and a
  // mark beside the status line still say so, until the mended file is read again.
  void ARefusalStaysInViewUntilTheLimitsAreReadAgain() {
    const UserConfig config;
    const QString user_file = config.LimitsFile();
    QVERIFY(config.WriteLimits("active: a\nsets:\n  a:\n    \"NumResets\": {yellow_hihg: 3}\n"));
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("pass.kss"));
    test::WriteKissLog(log, 5);

    test::WindowUnderTest ui;
    ui.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
    ui.window.UseLimits(ReadWindowLimits());
    const QString refusal = ui.Status();
    QVERIFY2(refusal.startsWith("limits refused: " + user_file + ":4:"), qPrintable(refusal));
    // The load writes its own status over the refusal. The Alarms tab's line and the mark must
    // keep it in view.
    ui.window.OpenLogs({log});
    QVERIFY(ui.WaitIdle());
    QCoreApplication::processEvents();
    QVERIFY2(!ui.Status().contains(QStringLiteral("refused")), qPrintable(ui.Status()));
    AlarmsPanel& alarms = ui.window.Alarms();
    QCOMPARE(alarms.LimitsLine()->text(), refusal);
    QLabel* mark = ui.window.Bottom().LimitsMark();
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->toolTip(), refusal);
    // The mark's rectangle is mapped into window coordinates and must lie inside the window, so it
    // is on screen and not clipped away.
    const QRect beside(mark->mapTo(&ui.window, QPoint(0, 0)), mark->size());
    QVERIFY(ui.window.rect().contains(beside));

    // Mended and read again: the limits are in use, the alarms listed, the marks gone.
    QVERIFY(config.WriteLimits("active: a\nsets:\n  a:\n    \"NumResets\": {yellow_high: 3}\n"));
    // The button reads the mended file again. The set is then in use, the status line shows the
    // limits line, and the mark is hidden.
    alarms.ReadLimitsButton()->click();
    QVERIFY(!mark->isVisible());
    QCOMPARE(alarms.LimitsLine()->text(), "limits \"a\" from " + user_file);
    QCOMPARE(ui.Status(), alarms.LimitsLine()->text());
    QCOMPARE(alarms.Model().rowCount(), 2);  // NumResets 4 and 5
    // With a set in use, a value box has a tooltip again, unlike the empty ones under the refusal.
    QVERIFY(!ui.ValueBox(1)->toolTip().isEmpty());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::LimitsWindowTest)
#include "limits_window_test.moc"
