// The window as it starts and as it shows records: captions, object names, value texts in the
// user's regional settings, and the record navigator.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

#include "test_logs.h"
#include "ui/main_window.h"
#include "window_under_test.h"

namespace vorsta {

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;

  template <typename Widget>
  Widget* Find(const QString& name) const {
    return test::FindControl<Widget>(*window_, name);
  }
  QLineEdit* ValueBox(int channel) const { return Find<QLineEdit>(QStringLiteral("Text1_%1").arg(channel)); }
  QRadioButton* Selector(int channel) const {
    return Find<QRadioButton>(QStringLiteral("Option1_%1").arg(channel));
  }
  QString PositionText() const { return Find<QLineEdit>(QStringLiteral("Text2"))->text(); }
  QScrollBar* Navigator() const { return Find<QScrollBar>(QStringLiteral("HScroll1")); }

  void NewWindow() {
    window_.reset();
    session_ = std::make_unique<Session>();
    window_ = std::make_unique<MainWindow>(*session_);
    window_->InitChannelCatalogue();
  }

 private slots:
  void init() { NewWindow(); }
  void cleanup() {
    window_.reset();
    QLocale::setDefault(QLocale::c());
  }

  void StartsWithCaptionsAndEmptyControls() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("VORSTA Telemetry Decoder  (QZ9XQ)"));
    QCOMPARE(window_->centralWidget()->size(), QSize(816, 732));
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(240, 240, 240));

    auto* tabs = Find<QTabWidget>(QStringLiteral("SSTab1"));
    const QStringList tab_captions = {"FCPU / Solar", "EPS", "TCB / REVODA / Radio", "Magnetometer",
                                      "field strength"};
    QCOMPARE(tabs->count(), 5);
    for (int i = 0; i < tabs->count(); ++i) QCOMPARE(tabs->tabText(i), tab_captions[i]);
    QCOMPARE(tabs->currentIndex(), 0);

    const QList<QPair<QString, QString>> frames = {
        {"Frame3", "FCPU"},   {"Frame6", "Solar"}, {"Frame2", "EPS "}, {"Frame4", "TCB"},
        {"Frame5", "REVODA"}, {"Frame7", "Radio"}, {"Frame8", "EPS"},  {"Frame1", ""}};
    for (const auto& [name, caption] : frames) QCOMPARE(Find<QGroupBox>(name)->title(), caption);

    const QList<QPair<QString, QString>> actions = {
        {"MenuFileOpen", "Open Kiss File"},         {"MnuOpenServerLog", "Open Serverlog"},
        {"MnuOpenContFile", "Open Continuum File"}, {"MenuFileExit", "Exit"},
        {"WriteCSVFile", "Write CSV File"},         {"WriteTLMFile", "Write TLM File"},
        {"MnuWriteMagFile", "Write Mag File"},      {"MnuInfo", "Info"}};
    for (const auto& [name, caption] : actions) QCOMPARE(Find<QAction>(name)->text(), caption);
    QCOMPARE(Find<QMenu>(QStringLiteral("MnuFile"))->title(), QStringLiteral("File"));
    QCOMPARE(Find<QMenu>(QStringLiteral("MnuSettings"))->title(), QStringLiteral("TLM File"));

    for (int channel = 0; channel < kChannelCount; ++channel) {
      const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
      QCOMPARE(Selector(channel)->text(), QString::fromUtf8(info.name.data(), qsizetype(info.name.size())));
      QCOMPARE(Find<QLabel>(QStringLiteral("Label2_%1").arg(channel))->text(),
               QString::fromUtf8(info.unit.data(), qsizetype(info.unit.size())));
      QVERIFY(ValueBox(channel)->text().isEmpty());
      QCOMPARE(ValueBox(channel)->palette().color(QPalette::Base), QColor(255, 255, 255));
      QCOMPARE(Selector(channel)->isChecked(), channel == 89);
    }
    QVERIFY(Find<QLabel>(QStringLiteral("Label1"))->text().isEmpty());
    QVERIFY(PositionText().isEmpty());
    QVERIFY(Find<QLineEdit>(QStringLiteral("Text4"))->text().isEmpty());
    QVERIFY(!Navigator()->isEnabled());
    QCOMPARE(Navigator()->minimum(), 1);
    QCOMPARE(Navigator()->value(), 1);
    QVERIFY(Find<QPushButton>(QStringLiteral("Command1"))->isVisible());
    QVERIFY(!Find<QProgressBar>(QStringLiteral("ProgressBar1"))->isVisible());
    QVERIFY(Find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
  }

  // Rows stand where the window was laid out: the frame's position in twips / 15.
  void RowsStandAtTheirPlaces() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* solar = Find<QGroupBox>(QStringLiteral("Frame6"));
    QCOMPARE(Selector(89)->parentWidget(), solar);
    QCOMPARE(Selector(89)->geometry().topLeft(), QPoint(8, 24));
    QCOMPARE(ValueBox(89)->geometry().left(), 8 + 144);
    QCOMPARE(Selector(73)->geometry().topLeft(), QPoint(8, 144));
    QCOMPARE(Selector(22)->geometry().left(), 528);  // "Radio" third column at 7920 twips
    QCOMPARE(ValueBox(0)->geometry(), QRect(152, 14, 313, 23));
    auto* tabs = Find<QTabWidget>(QStringLiteral("SSTab1"));
    QCOMPARE(solar->mapTo(tabs, QPoint(0, 0)), QPoint(8, 168));
    QCOMPARE(Find<QWidget>(QStringLiteral("Image1"))->size(), QSize(126, 250));
  }

  void InitChannelCatalogueLeavesValuesAlone() {
    test::FillStore(*session_, 3, [](int n, int channel) { return n * 1000.0 + channel; });
    window_->RefreshAfterLoad();
    const QString before = ValueBox(26)->text();
    window_->InitChannelCatalogue();
    QCOMPARE(ValueBox(26)->text(), before);
    QCOMPARE(session_->store.RecordCount(), 3);
    QVERIFY(Find<QLabel>(QStringLiteral("Label2_109"))->text().isEmpty());
  }

  void ShowsValueTextsByDisplayClass_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Half to even for whole numbers, "0.00" with the regional separator, the clock with its date.
    QTest::newRow("whole 2.5") << "C" << 1 << 2.5 << "2";
    QTest::newRow("whole 3.5") << "C" << 1 << 3.5 << "4";
    QTest::newRow("two decimals") << "C" << 26 << 1234.5 << "1234.50";
    QTest::newRow("German comma") << "de_DE" << 26 << 1234.5 << "1234,50";
    QTest::newRow("negative") << "de_DE" << 89 << -12.164 << "-12,16";
    QTest::newRow("German date") << "de_DE" << 0 << 1424870710.0 << "1424870710 sec  -> 25.02.15 13:25:10";
    QTest::newRow("midnight has no time") << "de_DE" << 0 << 0.0 << "0 sec  -> 01.01.70";
    QTest::newRow("US date") << "en_US" << 0 << 1424870710.0 << "1424870710 sec  -> 2/25/15 1:25:10 PM";
    QTest::newRow("missing") << "de_DE" << 26 << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("missing clock") << "C" << 0 << std::numeric_limits<double>::quiet_NaN() << "";
  }

  void ShowsValueTextsByDisplayClass() {
    QFETCH(QString, locale);
    QFETCH(int, channel);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    NewWindow();
    test::FillStore(*session_, 1, [&](int, int c) { return c == channel ? value : 0.0; });
    window_->ShowRecord(1);
    QCOMPARE(ValueBox(channel)->text(), text);
  }

  void SatelliteTimeLabelFollowsTheRecord() {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    NewWindow();
    test::FillStore(*session_, 2, [](int n, int c) { return c == 0 ? 1424870710.0 + n * 86400 : 0.0; });
    window_->ShowRecord(2);
    QCOMPARE(Find<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("27.02.15 13:25:10"));
    test::FillStore(*session_, 1, [](int, int c) { return c == 0 ? 1e300 : 0.0; });
    window_->ShowRecord(1);
    QVERIFY(Find<QLabel>(QStringLiteral("Label1"))->text().isEmpty());
    QCOMPARE(ValueBox(0)->text().endsWith(QStringLiteral(" sec  -> ")), true);
  }

  void SlotsWithoutAValidRecordShowEmptyBoxes() {
    test::FillStore(*session_, 5, [](int n, int) { return n; });
    window_->ShowRecord(5);
    QCOMPARE(ValueBox(1)->text(), QStringLiteral("5"));
    session_->store.Reset();
    window_->ShowRecord(5);
    QVERIFY(ValueBox(1)->text().isEmpty());
    QVERIFY(Find<QLabel>(QStringLiteral("Label1"))->text().isEmpty());
  }

  void NavigatorStepsThroughTheRecords() {
    test::FillStore(*session_, 57, [](int n, int) { return n; });
    window_->RefreshAfterLoad();
    QCOMPARE(PositionText(), QStringLiteral("#1 / 57"));
    QVERIFY(Navigator()->isEnabled());
    QCOMPARE(Navigator()->maximum(), 57);
    Navigator()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(PositionText(), QStringLiteral("#2 / 57"));
    QCOMPARE(ValueBox(1)->text(), QStringLiteral("2"));
    Navigator()->setValue(12);
    QCOMPARE(PositionText(), QStringLiteral("#12 / 57"));
    QCOMPARE(ValueBox(5)->text(), QStringLiteral("12"));
    Navigator()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(PositionText(), QStringLiteral("#57 / 57"));
  }

  // A second load of 30 records with the navigator at 40: the position text first names the old
  // position, lowering the maximum moves the navigator to 30 and shows record 30, then record 1
  // is displayed while the navigator stays at 30.
  void NavigatorClampsToASmallerLoad() {
    test::FillStore(*session_, 50, [](int n, int) { return n; });
    window_->RefreshAfterLoad();
    Navigator()->setValue(40);
    QStringList positions;
    QStringList shown;
    connect(Find<QLineEdit>(QStringLiteral("Text2")), &QLineEdit::textChanged, this,
            [&](const QString& text) { positions.append(text); });
    connect(ValueBox(1), &QLineEdit::textChanged, this, [&](const QString& text) { shown.append(text); });
    test::FillStore(*session_, 30, [](int n, int) { return n; });
    window_->RefreshAfterLoad();
    QCOMPARE(positions, QStringList({"#40 / 30", "#30 / 30"}));
    QCOMPARE(shown, QStringList({"30", "1"}));
    QCOMPARE(Navigator()->value(), 30);
  }

  void LoadWithoutBeaconsKeepsTheNavigatorAtOne() {
    test::FillStore(*session_, 10, [](int n, int) { return n; });
    window_->RefreshAfterLoad();
    session_->store.Reset();
    window_->RefreshAfterLoad();
    QCOMPARE(PositionText(), QStringLiteral("#1 / 0"));
    QVERIFY(Navigator()->isEnabled());
    QCOMPARE(Navigator()->value(), 1);
    QVERIFY(ValueBox(1)->text().isEmpty());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::MainWindowTest)
#include "main_window_test.moc"
