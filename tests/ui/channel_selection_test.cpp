// Channel selection as the user clicks it: the history frame's caption, exactly one checked
// selector and one yellow box, the history chart's rows, labels and spacing, bars or lines, and
// the magnetometer group charts.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ingest/civil_time.h"
#include "test_logs.h"
#include "window_under_test.h"

namespace vorsta {

class ChannelSelectionTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::WindowUnderTest> ui_;

  QRadioButton* Selector(int channel) const { return ui_->Selector(channel); }
  QColor BoxColour(int channel) const { return ui_->ValueBox(channel)->palette().color(QPalette::Base); }
  RowChart* History() const { return ui_->HistoryChart(); }
  RowChart* Group() const { return ui_->Group(); }
  QString HistoryCaption() const { return ui_->HistoryCaption(); }
  QCheckBox* BarsBox() const { return ui_->window.History().BarsBox(); }

  void Load(int records) {
    test::FillStore(ui_->session, records, [](int n, int channel) { return n + channel / 1000.0; });
    ui_->window.RefreshAfterLoad();
  }
  // Records with no reception time, as a KISS log read before any server log leaves them: the charts
  // count records.
  void LoadWithoutTimes(int records) {
    ui_->session.store.Reset();
    for (int n = 1; n <= records; ++n) {
      TelemetryRecord* record = ui_->session.store.Append();
      for (int channel = 0; channel < kChannelCount; ++channel)
        record->value[static_cast<size_t>(channel)] = n + channel / 1000.0;
    }
    ui_->window.RefreshAfterLoad();
  }
  // Records received at these seconds after 13:25:10, value 10 n in every channel.
  void LoadAt(const std::vector<int64_t>& seconds) {
    ui_->session.store.Reset();
    for (size_t i = 0; i < seconds.size(); ++i) {
      TelemetryRecord* record = ui_->session.store.Append();
      record->value.fill(10.0 * static_cast<double>(i + 1));
      record->unix_time = test::kFirstBeaconMs / 1000 + seconds[i];
      record->time_text = UtcFrameTimeText(*record->unix_time);
    }
    ui_->window.RefreshAfterLoad();
  }

  std::vector<int> CheckedSelectors() const {
    std::vector<int> checked;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (Selector(channel)->isChecked()) checked.push_back(channel);
    }
    return checked;
  }
  std::vector<int> YellowBoxes() const {
    std::vector<int> yellow;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (BoxColour(channel) == QColor(255, 255, 192))
        yellow.push_back(channel);
      else if (BoxColour(channel) != QColor(255, 255, 255))
        qFatal("box %d is neither white nor yellow", channel);
    }
    return yellow;
  }

 private slots:
  void init() {
    ui_ = std::make_unique<test::WindowUnderTest>();
    ui_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->window));
  }
  void cleanup() { ui_.reset(); }

  void CaptionNamesChannelAndUnit_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("89") << 89 << "Y- internal Temp (deg C)";
    QTest::newRow("unit empty") << 13 << "Lithium Op Count";
    QTest::newRow("clock") << 0 << "RTC Unix Time (sec)";
    QTest::newRow("NumResets") << 1 << "NumResets";
    QTest::newRow("unit not written") << 109 << "REVODA exit status";
    QTest::newRow("output volt in A") << 44 << "Y- output Volt (A)";
  }
  void CaptionNamesChannelAndUnit() {
    QFETCH(int, channel);
    QFETCH(QString, caption);
    Load(3);
    Selector(channel)->click();
    QCOMPARE(HistoryCaption(), caption);
    QCOMPARE(ui_->window.Channels().SelectedChannel(), channel);
  }

  // Selectors sit in several frames and tabs; one stays checked and its box alone is yellow,
  // through clicks, a click on the checked one, and loads, which keep the channel the user chose.
  void ExactlyOneSelectorIsChecked() {
    Load(5);
    QCOMPARE(CheckedSelectors(), std::vector<int>{89});
    QCOMPARE(YellowBoxes(), std::vector<int>{89});
    QTest::mouseClick(Selector(5), Qt::LeftButton);
    QCOMPARE(CheckedSelectors(), std::vector<int>{5});
    QCOMPARE(YellowBoxes(), std::vector<int>{5});
    QTest::mouseClick(Selector(5), Qt::LeftButton);
    QCOMPARE(CheckedSelectors(), std::vector<int>{5});
    Selector(120)->click();
    QCOMPARE(CheckedSelectors(), std::vector<int>{120});
    QCOMPARE(YellowBoxes(), std::vector<int>{120});
    Load(7);
    QCOMPARE(CheckedSelectors(), std::vector<int>{120});
    QCOMPARE(YellowBoxes(), std::vector<int>{120});
    QCOMPARE(HistoryCaption(), QStringLiteral("Dir Y+ (deg)"));
    QCOMPARE(History()->RowCount(), 7);
    QCOMPARE(Group()->RowCount(), 7);
  }

  void HistoryRowsAreTheRecords() {
    Load(4);
    Selector(26)->click();
    QCOMPARE(History()->RowCount(), 4);
    QCOMPARE(History()->RowLabels(),
             (std::vector<std::string>{"13:25:10", "13:25:11", "13:25:12", "13:25:13"}));
    const auto* bars = qobject_cast<QCPBars*>(History()->plottable(0));
    QVERIFY(bars != nullptr);
    QCOMPARE(bars->data()->size(), 4);
    QCOMPARE(bars->data()->at(2)->value, 3.026);
  }

  void EmptyStoreGivesAnEmptyChart() {
    Load(0);
    QCOMPARE(History()->RowCount(), 0);
    QCOMPARE(History()->LabelledRows(), std::vector<int>{});
  }

  // k = rows / 50, half to even, above 100 rows; at 100 rows or fewer the last spacing stays. Labels
  // stand level: where every k-th would touch, every 2k-th, 3k-th ... carries one.
  void LabelSpacingFollowsTheRecordCount_data() {
    QTest::addColumn<QList<int>>("loads");
    QTest::addColumn<int>("spacing");
    QTest::newRow("100 stays automatic") << QList<int>{100} << 0;
    QTest::newRow("101") << QList<int>{101} << 2;
    QTest::newRow("125 half to even") << QList<int>{125} << 2;
    QTest::newRow("175 half to even") << QList<int>{175} << 4;
    QTest::newRow("500") << QList<int>{500} << 10;
    QTest::newRow("500 then 50 keeps 10") << QList<int>{500, 50} << 10;
    QTest::newRow("500 then 150") << QList<int>{500, 150} << 3;
  }
  void LabelSpacingFollowsTheRecordCount() {
    QFETCH(QList<int>, loads);
    QFETCH(int, spacing);
    for (int records : loads) LoadWithoutTimes(records);
    QCOMPARE(History()->LabelSpacing().value_or(0), spacing);
    if (spacing > 0) {
      // Every k-th row, or every multiple of k that leaves level labels room.
      const std::vector<int> rows = History()->LabelledRows();
      QVERIFY(rows.size() >= 2);
      QCOMPARE(rows.front(), 1);
      const int step = rows[1] - rows[0];
      QCOMPARE(step % spacing, 0);
      for (size_t i = 1; i < rows.size(); ++i) QCOMPARE(rows[i] - rows[i - 1], step);
      QVERIFY(rows.back() + step > loads.back());
      if (step > spacing) {
        const double apart =
            History()->xAxis->coordToPixel(1 + step - spacing) - History()->xAxis->coordToPixel(1);
        QVERIFY(apart <
                QFontMetrics(History()->xAxis->tickLabelFont()).horizontalAdvance(QStringLiteral("100")) +
                    10);
      }
    }
  }

  // Automatic spacing thins the labels until they no longer overlap.
  void AutomaticLabelsDoNotOverlap() {
    LoadWithoutTimes(100);
    const std::vector<int> rows = History()->LabelledRows();
    QVERIFY(rows.size() > 3);
    QVERIFY(rows.size() < 100);
    const double first = History()->xAxis->coordToPixel(rows[0]);
    const double second = History()->xAxis->coordToPixel(rows[1]);
    const int label_width = QFontMetrics(History()->xAxis->tickLabelFont()).horizontalAdvance("100");
    QVERIFY(second - first > label_width);
  }

  void CheckBoxSwitchesBarsAndLines() {
    Load(10);
    QCOMPARE(History()->Style(), ChartStyle::kBars);
    QCOMPARE(History()->PenWidth(), 1.0);
    BarsBox()->click();
    QCOMPARE(History()->Style(), ChartStyle::kLines);
    QVERIFY(History()->PenWidth() > 2);
    QVERIFY(qobject_cast<QCPGraph*>(History()->plottable(0)) != nullptr);
    QCOMPARE(HistoryCaption(), QStringLiteral("Y- internal Temp (deg C)"));
    QCOMPARE(History()->RowCount(), 10);
  }

  void MissingValuesAreGaps() {
    test::FillStore(ui_->session, 3,
                    [](int n, int) { return n == 2 ? std::numeric_limits<double>::quiet_NaN() : n; });
    ui_->window.RefreshAfterLoad();
    QCOMPARE(ui_->ValueText(89), QStringLiteral("1.00"));
    ui_->Channels().ShowRecord(2);
    QVERIFY(ui_->ValueText(89).isEmpty());
    auto* bars = qobject_cast<QCPBars*>(History()->plottable(0));
    QCOMPARE(bars->data()->size(), 2);
    BarsBox()->click();
    auto* graph = qobject_cast<QCPGraph*>(History()->plottable(0));
    QCOMPARE(graph->data()->size(), 3);
    QVERIFY(std::isnan(graph->data()->at(1)->value));
  }

  void GroupChartDrawsTheFourChannelsOfTheGroup_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("first_channel");
    QTest::newRow("field strength") << 112 << QStringList{"X-", "X+", "Y-", "Y+"} << 110;
    QTest::newRow("direction") << 117 << QStringList{"X-", "X+", "Y-", "Y+"} << 117;
    QTest::newRow("calibrated") << 121 << QStringList{"cX-", "cX+", "cY-", "cY+"} << 121;
  }
  void GroupChartDrawsTheFourChannelsOfTheGroup() {
    QFETCH(int, channel);
    QFETCH(QStringList, names);
    QFETCH(int, first_channel);
    Load(3);
    Selector(channel)->click();
    QCOMPARE(Group()->SeriesNames(), names);
    QCOMPARE(Group()->RowLabels(), (std::vector<std::string>{"13:25:10", "13:25:11", "13:25:12"}));
    QCOMPARE(Group()->Style(), ChartStyle::kLines);
    const QList<QColor> colours = {QColor(70, 130, 180), QColor(0, 206, 209), QColor(34, 139, 34),
                                   QColor(176, 48, 96)};
    for (int s = 0; s < 4; ++s) {
      auto* graph = qobject_cast<QCPGraph*>(Group()->plottable(s));
      QCOMPARE(graph->pen().color(), colours[s]);
      QCOMPARE(graph->data()->at(0)->value, 1 + (first_channel + s) / 1000.0);
    }
    QCOMPARE(History()->RowCount(), 3);
    QCOMPARE(ui_->window.Channels().SelectedChannel(), channel);
  }

  // Channels outside the groups, the satellite position among them, leave the group chart as it was;
  // a new load redraws it with the new records, never keeping the rows of the load before.
  void OtherChannelsLeaveTheGroupChartALoadRedrawsIt() {
    Load(3);
    Selector(121)->click();
    Selector(114)->click();
    Selector(26)->click();
    QCOMPARE(Group()->SeriesNames(), (QStringList{"cX-", "cX+", "cY-", "cY+"}));
    QCOMPARE(Group()->RowCount(), 3);
    Load(5);
    QCOMPARE(Group()->SeriesNames(), (QStringList{"cX-", "cX+", "cY-", "cY+"}));
    QCOMPARE(Group()->RowCount(), 5);
    QCOMPARE(Group()->Series()[0].values[4], 5 + 121 / 1000.0);
    QCOMPARE(History()->RowCount(), 5);
  }

  // Axis titles: the time of day with its UTC date, or date and time when the records span more
  // than one day, record numbers when no record has a time; the channel's unit on the value axis.
  void AxesSayWhatTheyShow() {
    Load(3);
    QCOMPARE(History()->xAxis->label(), QStringLiteral("UTC 2015-02-25"));
    QCOMPARE(History()->yAxis->label(), QStringLiteral("deg C"));
    TelemetryRecord* next_day = ui_->session.store.Append();
    next_day->time_text = "2015-02-26 00:00:05 UTC";
    next_day->unix_time = ParseUtcDateTime("2015-02-26 00:00:05");
    ui_->window.SelectChannel(26);
    QCOMPARE(History()->xAxis->label(), QStringLiteral("UTC date and time"));
    QCOMPARE(QString::fromStdString(History()->RowLabels()[3]), QStringLiteral("2015-02-26 00:00:05"));
    QCOMPARE(QString::fromStdString(History()->RowLabels()[0]), QStringLiteral("2015-02-25 13:25:10"));
    ui_->session.store.Reset();
    for (int n = 1; n <= 4; ++n) ui_->session.store.Append()->value.fill(n);
    ui_->window.SelectChannel(112);
    QCOMPARE(History()->xAxis->label(), QStringLiteral("record"));
    QCOMPARE(History()->RowLabels(), (std::vector<std::string>{"1", "2", "3", "4"}));
    QCOMPARE(Group()->yAxis->label(), QStringLiteral("Gauss"));
  }

  // The record on display is marked in the history chart; a click on a bar shows its record.
  void TheRecordOnDisplayIsMarkedAndAClickShowsARecord() {
    LoadWithoutTimes(20);
    QCOMPARE(History()->MarkedRow(), 1);
    ui_->Navigator()->setValue(7);
    QCOMPARE(History()->MarkedRow(), 7);
    History()->replot();
    const QPoint bar(static_cast<int>(History()->xAxis->coordToPixel(15)),
                     static_cast<int>(History()->yAxis->coordToPixel(5)));
    QTest::mouseClick(History(), Qt::LeftButton, Qt::NoModifier, bar);
    QTRY_COMPARE(ui_->Channels().ShownRecord(), 15);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#15 / 20"));
    QCOMPARE(History()->MarkedRow(), 15);
    QCOMPARE(History()->xAxis->range().upper, 20.5);
  }

  // The "Magnetometer" tab's chart says how to draw a group until one is drawn, and then gives way to it.
  void TheGroupChartSaysHowToDrawAGroup() {
    Load(3);
    ui_->Channels().setCurrentIndex(ChannelPanel::kMagnetometerTab);
    const auto* hint = Group()->findChild<QLabel*>(QStringLiteral("GroupChartHint"));
    QVERIFY(hint != nullptr);
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->geometry(), Group()->rect());
    QVERIFY2(hint->text().contains(QStringLiteral("Click a channel")), qPrintable(hint->text()));
    Selector(112)->click();
    QVERIFY(!hint->isVisible());
    QCOMPARE(Group()->RowCount(), 3);
  }

  // The legend of the group chart stands outside the plot area; "B" covers no axis label.
  void NothingCoversTheData() {
    Load(30);
    Selector(112)->click();
    ui_->Channels().setCurrentIndex(ChannelPanel::kMagnetometerTab);
    Group()->replot();
    QVERIFY(Group()->legend->visible());
    QVERIFY(!Group()->legend->outerRect().intersects(Group()->axisRect()->outerRect()));
    History()->replot();
    const QRect bars_box = BarsBox()->geometry();
    const QRect chart = History()->geometry();
    QVERIFY2(!bars_box.intersects(chart), "B stands on the history chart");
  }

  void ToolTipNamesRowAndValue() {
    Load(3);
    const double x = History()->xAxis->coordToPixel(History()->KeyOfRow(2));
    const double y = History()->yAxis->coordToPixel(1);
    const QString tip = History()->ToolTipAt(QPoint(static_cast<int>(x), static_cast<int>(y)));
    QCOMPARE(tip, QStringLiteral("#2  13:25:11\nY- internal Temp: 2.09 deg C"));
    QCOMPARE(History()->ToolTipAt(QPoint(1, 1)), QStringLiteral("graphical value"));
  }

  // A double click shows all rows again; the record on display stays, for neither of its clicks is one.
  void DoubleClickShowsAllRowsAgain() {
    LoadWithoutTimes(200);
    ui_->Navigator()->setValue(7);
    History()->xAxis->setRange(0.5, 100.5);
    QTest::mouseDClick(History(), Qt::LeftButton, Qt::NoModifier, History()->axisRect()->rect().center());
    QCOMPARE(History()->xAxis->range().lower, 0.5);
    QCOMPARE(History()->xAxis->range().upper, 200.5);
    // Past the double-click interval, when the double click's first click would have moved the record.
    QTest::qWait(2 * QApplication::doubleClickInterval());
    QCOMPARE(ui_->Channels().ShownRecord(), 7);
    QCOMPARE(History()->MarkedRow(), 7);
  }

  void BarsBoxSaysWhatItDoes() {
    Load(3);
    QCOMPARE(BarsBox()->text(), QStringLiteral("Bars"));
    QVERIFY(BarsBox()->isChecked());
    QVERIFY2(BarsBox()->toolTip().contains(QStringLiteral("8.05-8.07 V")), qPrintable(BarsBox()->toolTip()));
  }

  // 10,000 records, with times or counted: the labels stand level and never touch.
  void LongChartsKeepTheirLabelsLevelAndApart_data() {
    QTest::addColumn<bool>("timed");
    QTest::newRow("times") << true;
    QTest::newRow("record numbers") << false;
  }
  void LongChartsKeepTheirLabelsLevelAndApart() {
    QFETCH(bool, timed);
    if (timed) {
      Load(10000);
    } else {
      LoadWithoutTimes(10000);
    }
    QCOMPARE(History()->HasTimeAxis(), timed);
    History()->replot(QCustomPlot::rpImmediateRefresh);
    QCOMPARE(History()->xAxis->tickLabelRotation(), 0.0);
    const QVector<double> ticks = History()->xAxis->tickVector();
    const QVector<QString> labels = History()->xAxis->tickVectorLabels();
    QVERIFY2(ticks.size() >= 4, qPrintable(QString::number(ticks.size())));
    const QFontMetrics metrics(History()->xAxis->tickLabelFont());
    for (qsizetype i = 1; i < ticks.size(); ++i) {
      int widest = 0;
      for (const QString& line : labels[i - 1].split(QLatin1Char('\n')) + labels[i].split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
      const double apart =
          History()->xAxis->coordToPixel(ticks[i]) - History()->xAxis->coordToPixel(ticks[i - 1]);
      QVERIFY2(apart > widest + 4, qPrintable(labels[i - 1] + QStringLiteral(" / ") + labels[i]));
    }
  }

  // The RF chart of a pass across midnight: each minute labelled once, the new day's date at its start.
  void RfChartLabelsMinutesOnceAndTheDate() {
    for (int second = 0; second < 600; ++second) {
      const std::string key = IsoDateTimeText(CivilTimeOfSeconds(1424908500 + second));  // from 23:55
      ui_->session.continuum.Merge(key, "-85.5");
    }
    ui_->window.Rf().Plot();
    ui_->Channels().setCurrentWidget(&ui_->window.Rf());
    RowChart* chart = ui_->RfChart();
    QVERIFY(chart->HasTimeAxis());
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QVector<QString> labels = chart->xAxis->tickVectorLabels();
    QVERIFY2(labels.size() >= 4, qPrintable(QString::number(labels.size())));
    QStringList times;
    for (const QString& label : labels) times.append(label.section(QLatin1Char('\n'), 0, 0));
    QCOMPARE(times.removeDuplicates(), 0);
    QVERIFY2(labels.join(QLatin1Char('|')).contains(QStringLiteral("00:00\n2015-02-26")),
             qPrintable(labels.join(QLatin1Char('|'))));
    QCOMPARE(chart->xAxis->tickLabelRotation(), 0.0);
  }

  void DragKeepsTheRowsInView() {
    LoadWithoutTimes(50);
    History()->xAxis->setRange(-30, 10);
    QCOMPARE(History()->xAxis->range().lower, 0.5);
    QCOMPARE(History()->xAxis->range().upper, 40.5);
  }

  // Records with times stand at their times: a 15-minute reception gap is 90 times as wide as the
  // 10 s between two beacons, the line breaks across it, the ticks fall on round times. The group
  // chart shares the axis; both mark the record on display, and a click on a bar shows its record.
  void TimedRecordsStandAtTheirTimes() {
    const std::vector<int64_t> seconds = {0, 10, 20, 920, 930};
    const double first = static_cast<double>(test::kFirstBeaconMs / 1000);
    LoadAt(seconds);
    ui_->window.SelectChannel(112);
    for (RowChart* chart : {History(), Group()}) {
      QVERIFY(chart->HasTimeAxis());
      for (int row = 1; row <= 5; ++row)
        QCOMPARE(chart->KeyOfRow(row), first + static_cast<double>(seconds[static_cast<size_t>(row - 1)]));
    }
    QCOMPARE(History()->xAxis->label(), QStringLiteral("UTC 2015-02-25"));
    QCOMPARE(Group()->xAxis->label(), QStringLiteral("UTC 2015-02-25"));

    BarsBox()->click();  // lines
    for (RowChart* chart : {History(), Group()}) {
      const auto* line = qobject_cast<QCPGraph*>(chart->plottable(0));
      QVERIFY(line != nullptr);
      // Five points and one NaN in the gap.
      QCOMPARE(line->data()->size(), 6);
      QVERIFY(std::isnan(line->data()->at(3)->value));
      QVERIFY(line->data()->at(3)->key > first + 20 && line->data()->at(3)->key < first + 920);
      for (const int i : {0, 1, 2, 4, 5}) QVERIFY(!std::isnan(line->data()->at(i)->value));
    }
    History()->replot(QCustomPlot::rpImmediateRefresh);
    const auto pixel = [this](int row) { return History()->xAxis->coordToPixel(History()->KeyOfRow(row)); };
    QVERIFY(pixel(4) - pixel(3) > 80 * (pixel(2) - pixel(1)));

    // Round times: every tick a whole number of one of the steps from the start of the day.
    const QVector<double> ticks = History()->xAxis->tickVector();
    QVERIFY2(ticks.size() >= 3, qPrintable(QString::number(ticks.size())));
    const double step = ticks[1] - ticks[0];
    QVERIFY2(QList<double>({5, 10, 15, 30, 60, 120, 300, 600}).contains(step),
             qPrintable(QString::number(step)));
    for (const double tick : ticks) QCOMPARE(std::fmod(tick, step), 0.0);
    QVERIFY(History()->xAxis->tickVectorLabels()[0].contains(QStringLiteral("2015-02-25")));

    ui_->Navigator()->setValue(4);
    QCOMPARE(History()->MarkedRow(), 4);
    QCOMPARE(Group()->MarkedRow(), 4);
    BarsBox()->click();  // bars
    History()->replot(QCustomPlot::rpImmediateRefresh);
    const QPoint bar(static_cast<int>(pixel(2)), static_cast<int>(History()->yAxis->coordToPixel(5)));
    QTest::mouseClick(History(), Qt::LeftButton, Qt::NoModifier, bar);
    QTRY_COMPARE(ui_->Channels().ShownRecord(), 2);
    QCOMPARE(Group()->MarkedRow(), 2);
  }

  // The README's pair, a KISS log and a server log of one pass opened together: 120 records whose times
  // run through the pass twice. They stand at their times, the two receptions over the same minutes,
  // the line drawn in time order; a click at a time shows the first record received then.
  void TimesThatGoBackStandAtTheirTimes() {
    ui_->window.OpenLogs({QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss"),
                          QStringLiteral(VORSTA_SAMPLES_DIR "/pass_71146.log")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(ui_->session.store.RecordCount(), 120);
    ui_->window.SelectChannel(112);
    for (RowChart* chart : {History(), Group()}) {
      QVERIFY(chart->HasTimeAxis());
      QVERIFY(chart->xAxis->label().startsWith(QStringLiteral("UTC 2015-02-25")));
      QVERIFY2(chart->xAxis->range().size() < 15 * 60,
               qPrintable(QString::number(chart->xAxis->range().size())));
      QVERIFY(std::abs(chart->KeyOfRow(61) - chart->KeyOfRow(1)) <= 5);
      QVERIFY(std::abs(chart->KeyOfRow(120) - chart->KeyOfRow(60)) <= 5);
      chart->replot(QCustomPlot::rpImmediateRefresh);
      const QVector<double> ticks = chart->xAxis->tickVector();
      QVERIFY(std::is_sorted(ticks.begin(), ticks.end()));
      static const QRegularExpression kTimeOfThePass(QStringLiteral("^13:[23][0-9]"));
      for (const QString& label : chart->xAxis->tickVectorLabels())
        QVERIFY2(kTimeOfThePass.match(label).hasMatch(), qPrintable(label));
    }
    BarsBox()->click();  // lines, in time order
    const auto* line = qobject_cast<QCPGraph*>(History()->plottable(0));
    QVERIFY(line != nullptr);
    QCOMPARE(line->data()->size(), 120);
    for (int i = 1; i < line->data()->size(); ++i)
      QVERIFY(line->data()->at(i)->key >= line->data()->at(i - 1)->key);
    History()->replot(QCustomPlot::rpImmediateRefresh);
    const QPoint first(static_cast<int>(History()->xAxis->coordToPixel(History()->KeyOfRow(61))),
                       History()->axisRect()->center().y());
    QCOMPARE(History()->RowAt(first), History()->KeyOfRow(61) < History()->KeyOfRow(1) ? 61 : 1);
  }

  // A record without a time leaves the records counted, and named by their numbers, never by times
  // that do not place them.
  void RecordsWithoutATimeAreCounted() {
    ui_->session.store.Reset();
    for (const std::string_view time : {"2015-02-25 13:25:10 UTC", "", "2015-02-25 13:25:05 UTC"}) {
      TelemetryRecord* record = ui_->session.store.Append();
      record->time_text = time;
      record->unix_time = ParseUtcDateTime(time.substr(0, 19));
    }
    ui_->window.RefreshAfterLoad();
    QVERIFY(!History()->HasTimeAxis());
    QCOMPARE(History()->KeyOfRow(3), 3.0);
    QCOMPARE(History()->xAxis->label(), QStringLiteral("record"));
    QCOMPARE(History()->RowLabels(), (std::vector<std::string>{"1", "2", "3"}));
    LoadWithoutTimes(3);
    QVERIFY(!History()->HasTimeAxis());
    QCOMPARE(History()->xAxis->label(), QStringLiteral("record"));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ChannelSelectionTest)
#include "channel_selection_test.moc"
