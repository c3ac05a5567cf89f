// Channel limits on the window: value boxes coloured and signed by their state with the limits in
// their tooltips.
#include <QtTest>
#include <cmath>
#include <limits>

#include "limits/limits_file.h"
#include "test_logs.h"
#include "ui/channel_panel.h"
#include "ui/regional_text.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

constexpr int kBattery = 26;   // "Battery Volt", V
constexpr int kComputer = 18;  // "FCPU TEMP 0", deg C
constexpr int kOther = 27;     // no limits
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

constexpr const char* kLimits = R"(active: nominal
sets:
  nominal:
    "Battery Volt": {red_low: 6.4, yellow_low: 7.0, yellow_high: 8.4, red_high: 8.5, persistence: 2,
                     note: "battery"}
    "FCPU TEMP 0": {yellow_high: 60, red_high: 70}
)";

LimitSet TestLimits() {
  const LimitsRead read = ParseLimits(kLimits, "test.yaml");
  if (!read.limits) qFatal("%s", read.error.c_str());
  return read.limits->Active();
}

// Four records: the battery nominal, red for one record (persistence 2: no state change), red, then
// above its yellow limit; the flight computer yellow, red, then missing.
constexpr double kBatteryValues[] = {7.5, 6.2, 6.2, 8.45};
constexpr double kComputerValues[] = {20, 65, 75, kMissing};

void FillAlarmStore(Session& session) {
  test::FillStore(session, 4, [](int n, int channel) {
    const auto i = static_cast<size_t>(n - 1);
    if (channel == kBattery) return kBatteryValues[i];
    if (channel == kComputer) return kComputerValues[i];
    return 1.0;
  });
}

const QString kUp = QStringLiteral("\u25B2");
const QString kDown = QStringLiteral("\u25BC");

}  // namespace

class LimitsWindowTest : public QObject {
  Q_OBJECT

 private:
  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_{'.', &date_formatter_};

  static QColor BoxColour(const ChannelPanel& panel, int channel) {
    return panel.ValueBox(channel)->palette().color(QPalette::Base);
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void ValueBoxesShowTheStateByColourAndSign() {
    Session session;
    FillAlarmStore(session);
    LoadLimitStates states(TestLimits());
    states.Update(session.store);
    ChannelPanel panel(session.store, style_);
    panel.SetLimitStates(&states);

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
    QVERIFY(panel.ValueBox(kBattery)->toolTip().startsWith(
        "limits \"nominal\": yellow below 7 V or above 8.4 V, red below 6.4 V or above 8.5 V\n"
        "after 2 beacons in a row\nbattery\n"));

    // An alarm's colour stays on the selected box, which is light yellow only when nothing is wrong.
    panel.ShowRecord(3);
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
    panel.ShowRecord(3);
    QCOMPARE(panel.ValueBox(kBattery)->text(), QStringLiteral("6.20"));
    QCOMPARE(BoxColour(panel, kBattery), kSelectedValueBoxColour);
    QCOMPARE(BoxColour(panel, kComputer), kValueBoxColour);
    QCOMPARE(panel.ValueBox(kBattery)->toolTip(), QString());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::LimitsWindowTest)
#include "limits_window_test.moc"
