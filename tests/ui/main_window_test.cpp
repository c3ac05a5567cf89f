// The window as it starts and as it shows records: captions and window names, value texts in the
// user's regional settings, the record navigator and position text, the record keys, and readable
// text colours.
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

#include "test_logs.h"
#include "ui/orientation_sketch.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

// Relative luminance and contrast ratio as the WCAG define them.
double Luminance(const QColor& colour) {
  // Each colour component is linearised first. Worked: the window grey 240 gives 0.941, which
  // linearises to 0.871, and with equal components that is its luminance.
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// Taking max and min makes the argument order irrelevant, so the result runs from 1 to 21. Against
// grey 0.871 (0.921 with the offset), 4.5:1 needs a text luminance of at most 0.155; black reaches
// 18.4.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every '&' is removed, so "&Open" compares as "Open"; a doubled "&&" would vanish as well.
QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window is held by pointer so a test can rebuild it after changing the default locale.
  std::unique_ptr<test::WindowUnderTest> ui_;

  // The old window is destroyed before the new one is built, so two windows never exist at once.
  void NewWindow() {
    ui_.reset();
    ui_ = std::make_unique<test::WindowUnderTest>();
  }
  void ShowWindow() {
    ui_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->window));
  }

 private slots:
  void init() { NewWindow(); }
  // Restoring the C locale keeps a data row's de_DE or en_US from reaching the next test function.
  void cleanup() {
    ui_.reset();
    QLocale::setDefault(QLocale::c());
  }

  void StartsWithCaptionsAndEmptyControls() {
    ShowWindow();
    MainWindow& window = ui_->window;
    ChannelPanel& channels = ui_->Channels();
    QCOMPARE(window.windowTitle(), QStringLiteral("VORSTA Telemetry Decoder  (no station)"));
    // The central widget has a fixed size of 816 by 732 pixels and the window background the grey
    // 240.
    QCOMPARE(window.centralWidget()->size(), QSize(816, 732));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(240, 240, 240));

    const QStringList tab_captions = {
        "FCPU / Solar", "EPS", "TCB / REVODA / Radio", "Magnetometer", "field strength", "Trend", "Alarms"};
    QCOMPARE(channels.count(), 7);
    for (int i = 0; i < channels.count(); ++i) QCOMPARE(channels.tabText(i), tab_captions[i]);
    QCOMPARE(channels.currentIndex(), 0);

    // Captions are compared exactly, including the trailing space in "EPS ".
    const QList<QPair<ChannelGroup, QString>> frames = {
        {ChannelGroup::kFcpu, "FCPU"},    {ChannelGroup::kSolar, "Solar"},   {ChannelGroup::kEps, "EPS "},
        {ChannelGroup::kTcb, "TCB"},      {ChannelGroup::kRevoda, "REVODA"}, {ChannelGroup::kRadio, "Radio"},
        {ChannelGroup::kEpsStates, "EPS"}};
    for (const auto& [group, caption] : frames) QCOMPARE(channels.Frame(group)->title(), caption);
    QVERIFY(ui_->HistoryCaption().isEmpty());

    const WindowMenus& menus = ui_->Menus();
    const QList<QPair<QAction*, QString>> actions = {{menus.open_kiss_file, "Open Kiss File"},
                                                     {menus.open_server_log, "Open Serverlog"},
                                                     {menus.open_continuum_file, "Open Continuum File"},
                                                     {menus.exit, "Exit"},
                                                     {menus.write_csv_file, "Write CSV File"},
                                                     {menus.write_tlm_file, "Write TLM File"},
                                                     {menus.write_mag_file, "Write Mag File"},
                                                     {menus.archive_station, "Station..."},
                                                     {menus.info, "Info"}};
    for (const auto& [action, caption] : actions) QCOMPARE(WithoutMnemonic(action->text()), caption);
    QCOMPARE(menus.open_kiss_file->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(menus.open_server_log->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    QCOMPARE(menus.go_to_record->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    QCOMPARE(menus.exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // Every top-level menu title must carry an '&', giving it a keyboard mnemonic.
    for (QAction* top : window.menuBar()->actions())
      QVERIFY2(top->text().contains('&'), qPrintable(top->text()));
    QVERIFY(menus.connect_tnc->isEnabled());
    QVERIFY(!menus.disconnect_tnc->isEnabled());

    // Selector and unit texts come straight from the catalogue. At the start every value box is
    // empty and white, and only selector 89 is checked.
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
      QCOMPARE(ui_->Selector(channel)->text(),
               QString::fromUtf8(info.name.data(), qsizetype(info.name.size())));
      QCOMPARE(channels.UnitLabel(channel)->text(),
               QString::fromUtf8(info.unit.data(), qsizetype(info.unit.size())));
      QVERIFY(ui_->ValueText(channel).isEmpty());
      QCOMPARE(ui_->ValueBox(channel)->palette().color(QPalette::Base), QColor(255, 255, 255));
      QCOMPARE(ui_->Selector(channel)->isChecked(), channel == 89);
    }
    QVERIFY(channels.SatelliteTime()->text().isEmpty());
    QVERIFY(ui_->PositionText().isEmpty());
    QVERIFY(ui_->Status().isEmpty());
    QVERIFY(!ui_->Navigator()->isEnabled());
    QCOMPARE(ui_->Navigator()->minimum(), 1);
    QCOMPARE(ui_->Navigator()->value(), 1);
    QVERIFY(window.Bottom().ScreenshotButton()->isVisible());
    QVERIFY(!window.Bottom().Progress()->isVisible());
    QVERIFY(window.History().BarsBox()->isChecked());
  }

  // The controls keep the names of the window description as their object names.
  void ControlsKeepTheirWindowNames() {
    MainWindow& window = ui_->window;
    ChannelPanel& channels = ui_->Channels();
    const QList<QPair<const QObject*, QString>> names = {
        {&window, "Form1"},
        {&channels, "SSTab1"},
        {&window.History(), "Frame1"},
        {window.History().Chart(), "MSChart1"},
        {window.History().BarsBox(), "Check1"},
        {&window.Group(), "MSChart2"},
        {window.Rf().Chart(), "MSChart3"},
        {window.Rf().CompletePassBox(), "Check2"},
        {window.Rf().Offset(), "HScroll2"},
        {window.Rf().HairlineBox(), "Check3"},
        {window.Bottom().ScreenshotButton(), "Command1"},
        {ui_->StatusLine(), "Text4"},
        {ui_->window.Navigator().PositionText(), "Text2"},
        {ui_->Navigator(), "HScroll1"},
        {window.Bottom().Progress(), "ProgressBar1"},
        {channels.SatelliteTime(), "Label1"},
        {channels.Sketch(), "Image1"},
        {channels.Frame(ChannelGroup::kSolar), "Frame6"},
        {ui_->Selector(89), "Option1_89"},
        {ui_->ValueBox(89), "Text1_89"},
        {channels.UnitLabel(89), "Label2_89"},
        {ui_->Menus().open_kiss_file, "MenuFileOpen"},
        {ui_->Menus().write_tlm_file, "WriteTLMFile"},
        {ui_->Menus().info, "MnuInfo"},
    };
    for (const auto& [control, name] : names) QCOMPARE(control->objectName(), name);
  }

  // Rows stand where the window was laid out: the frame's position in twips / 15.
  void RowsStandAtTheirPlaces() {
    ShowWindow();
    ChannelPanel& channels = ui_->Channels();
    QGroupBox* solar = channels.Frame(ChannelGroup::kSolar);
    QCOMPARE(ui_->Selector(89)->parentWidget(), solar);
    QCOMPARE(ui_->Selector(89)->geometry().topLeft(), QPoint(8, 24));
    QCOMPARE(ui_->ValueBox(89)->geometry().left(), 8 + 144);
    QCOMPARE(ui_->Selector(73)->geometry().topLeft(), QPoint(8, 144));
    QCOMPARE(ui_->Selector(22)->geometry().left(), 528);  // "Radio" third column at 7920 twips
    // Value box 0 starts at x 152, the same offset as selector 89 at 8 plus 144.
    QCOMPARE(ui_->ValueBox(0)->geometry(), QRect(152, 14, 313, 23));
    QCOMPARE(solar->mapTo(&channels, QPoint(0, 0)), QPoint(8, 168));
    QCOMPARE(channels.Sketch()->size(), QSize(126, 250));
  }

  // Rebuilding the catalogue must leave the store and the shown values as they were. Unit label
  // 109 is expected to be empty.
  void InitChannelCatalogueLeavesValuesAlone() {
    test::FillStore(ui_->session, 3, [](int n, int channel) { return n * 1000.0 + channel; });
    ui_->window.RefreshAfterLoad();
    const QString before = ui_->ValueText(26);
    ui_->window.InitChannelCatalogue();
    QCOMPARE(ui_->ValueText(26), before);
    QCOMPARE(ui_->session.store.RecordCount(), 3);
    QVERIFY(ui_->Channels().UnitLabel(109)->text().isEmpty());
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
    // With the German locale, -12.164 is shown with two decimals and a comma as "-12,16".
    QTest::newRow("negative") << "de_DE" << 89 << -12.164 << "-12,16";
    QTest::newRow("German date") << "de_DE" << 0 << 1424870710.0 << "1424870710 sec  -> 25.02.15 13:25:10";
    // A clock value that falls on midnight shows the date alone, without a time part.
    QTest::newRow("midnight has no time") << "de_DE" << 0 << 0.0 << "0 sec  -> 01.01.70";
    QTest::newRow("US date") << "en_US" << 0 << 1424870710.0 << "1424870710 sec  -> 2/25/15 1:25:10 PM";
    // A NaN gives an empty box, for both the two-decimal and the clock display classes.
    QTest::newRow("missing") << "de_DE" << 26 << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("missing clock") << "C" << 0 << std::numeric_limits<double>::quiet_NaN() << "";
  }

  void ShowsValueTextsByDisplayClass() {
    QFETCH(QString, locale);
    QFETCH(int, channel);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The window is rebuilt after the locale change, so nothing made under the previous locale is
    // reused.
    QLocale::setDefault(QLocale(locale));
    NewWindow();
    test::FillStore(ui_->session, 1, [&](int, int c) { return c == channel ? value : 0.0; });
    ui_->Channels().ShowRecord(1);
    QCOMPARE(ui_->ValueText(channel), text);
  }

  void SatelliteTimeLabelFollowsTheRecord() {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    NewWindow();
    QLabel* time = ui_->Channels().SatelliteTime();
    // Record n's clock is 1424870710 + n * 86400. Record 2 lies two days after the "25.02.15
    // 13:25:10" of the data rows, so it shows as "27.02.15" at the same time.
    test::FillStore(ui_->session, 2, [](int n, int c) { return c == 0 ? 1424870710.0 + n * 86400 : 0.0; });
    ui_->Channels().ShowRecord(2);
    QCOMPARE(time->text(), QStringLiteral("27.02.15 13:25:10"));
    // 1e300 seconds lies beyond any date, so the label stays empty and the value box keeps only "
    // sec  -> " after its number.
    test::FillStore(ui_->session, 1, [](int, int c) { return c == 0 ? 1e300 : 0.0; });
    ui_->Channels().ShowRecord(1);
    QVERIFY(time->text().isEmpty());
    QVERIFY(ui_->ValueText(0).endsWith(QStringLiteral(" sec  -> ")));
  }

  void SlotsWithoutAValidRecordShowEmptyBoxes() {
    test::FillStore(ui_->session, 5, [](int n, int) { return n; });
    ui_->Channels().ShowRecord(5);
    QCOMPARE(ui_->ValueText(1), QStringLiteral("5"));
    // After Reset, record 5 no longer exists, and showing it must empty the boxes rather than keep
    // the old values.
    ui_->session.store.Reset();
    ui_->Channels().ShowRecord(5);
    QVERIFY(ui_->ValueText(1).isEmpty());
    QVERIFY(ui_->Channels().SatelliteTime()->text().isEmpty());
  }

  void NavigatorStepsThroughTheRecords() {
    test::FillStore(ui_->session, 57, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 57"));
    QVERIFY(ui_->Navigator()->isEnabled());
    QCOMPARE(ui_->Navigator()->maximum(), 57);
    // A single step moves from record 1 to 2. Each record's values equal its number, so the value
    // box confirms which record is shown.
    ui_->Navigator()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#2 / 57"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("2"));
    ui_->Navigator()->setValue(12);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#12 / 57"));
    QCOMPARE(ui_->ValueText(5), QStringLiteral("12"));
    ui_->Navigator()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#57 / 57"));
  }

  // After every load the position text names the record on display, record 1, whatever the
  // navigator showed before; a load without beacons shows none.
  void ALoadShowsItsFirstRecordAndSaysSo_data() {
    QTest::addColumn<int>("first_load");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("second_load");
    QTest::addColumn<QString>("position");
    QTest::newRow("smaller load, navigator beyond it") << 50 << 40 << 30 << "#1 / 30";
    QTest::newRow("larger load, navigator inside it") << 299 << 6 << 299 << "#1 / 299";
    // A load without beacons reads "#0 / 0", yet the navigator stays enabled with value 1 and no
    // record is shown.
    QTest::newRow("no beacons") << 10 << 4 << 0 << "#0 / 0";
  }
  void ALoadShowsItsFirstRecordAndSaysSo() {
    QFETCH(int, first_load);
    QFETCH(int, at);
    QFETCH(int, second_load);
    QFETCH(QString, position);
    test::FillStore(ui_->session, first_load, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    ui_->Navigator()->setValue(at);
    test::FillStore(ui_->session, second_load, [](int n, int) { return 1000 + n; });
    ui_->window.RefreshAfterLoad();
    QCOMPARE(ui_->PositionText(), position);
    QCOMPARE(ui_->Navigator()->value(), 1);
    QCOMPARE(ui_->Channels().ShownRecord(), second_load > 0 ? 1 : 0);
    QCOMPARE(ui_->ValueText(1), second_load > 0 ? QStringLiteral("1001") : QString());
    QVERIFY(ui_->Navigator()->isEnabled());
  }

  // The widest position text is shown whole, never cut at its start.
  void PositionTextIsNeverClipped() {
    ShowWindow();
    // A full store gives the widest possible position text, "#10000 / 10000".
    test::FillStore(ui_->session, RecordStore::kCapacity, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    ui_->Navigator()->setValue(RecordStore::kCapacity);
    QLineEdit* box = ui_->window.Navigator().PositionText();
    QCOMPARE(box->text(), QStringLiteral("#10000 / 10000"));
    // The room is the content width less both text margins and a further 4 pixels.
    const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() - 4;
    QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= room,
             qPrintable(QStringLiteral("text %1 px, room %2 px")
                            .arg(box->fontMetrics().horizontalAdvance(box->text()))
                            .arg(room)));
  }

  // Arrow keys, Page Up/Down and Home/End step the records wherever the focus is in the window.
  void RecordKeysWorkFromAnyControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("selector") << "selector";
    QTest::newRow("value box") << "value box";
    QTest::newRow("status line") << "status line";
    QTest::newRow("history chart") << "history chart";
    QTest::newRow("tab bar") << "tabs";
  }
  void RecordKeysWorkFromAnyControl() {
    QFETCH(QString, focus);
    ShowWindow();
    test::FillStore(ui_->session, 57, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    const QHash<QString, QWidget*> controls = {{"selector", ui_->Selector(89)},
                                               {"value box", ui_->ValueBox(26)},
                                               {"status line", ui_->StatusLine()},
                                               {"history chart", ui_->HistoryChart()},
                                               {"tabs", ui_->Channels().tabBar()}};
    QWidget* target = controls.value(focus);
    target->setFocus();
    // Traced: Right 1 to 2, Down 3, Left 2, PageDown 12 (a page is 10), PageUp 2, Up 1, Up stays
    // at 1, End 57, Right stays at 57, Home 1.
    const QList<QPair<Qt::Key, int>> steps = {
        {Qt::Key_Right, 2}, {Qt::Key_Down, 3}, {Qt::Key_Left, 2}, {Qt::Key_PageDown, 12}, {Qt::Key_PageUp, 2},
        {Qt::Key_Up, 1},    {Qt::Key_Up, 1},   {Qt::Key_End, 57}, {Qt::Key_Right, 57},    {Qt::Key_Home, 1}};
    for (const auto& [key, record] : steps) {
      QTest::keyClick(target, key);
      QCOMPARE(ui_->Channels().ShownRecord(), record);
    }
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 57"));
    // The keys step records, not tabs, even while the tab bar has focus, so the first tab stays
    // current.
    QCOMPARE(ui_->Channels().currentIndex(), 0);
  }

  void GoToRecordShowsTheChosenRecord() {
    test::FillStore(ui_->session, 57, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    std::pair<int, int> asked{};
    // The chooser replaces the dialog. It receives the current record and the count, and its
    // answer is shown. An empty answer leaves record 33 in place.
    ui_->window.Navigator().SetRecordNumberChooser([&](int current, int count) {
      asked = {current, count};
      return std::optional<int>(33);
    });
    ui_->Menus().go_to_record->trigger();
    QCOMPARE(asked, std::make_pair(1, 57));
    QCOMPARE(ui_->PositionText(), QStringLiteral("#33 / 57"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("33"));
    ui_->window.Navigator().SetRecordNumberChooser([](int, int) { return std::optional<int>(); });
    ui_->Menus().go_to_record->trigger();
    QCOMPARE(ui_->Channels().ShownRecord(), 33);
  }

  // The dialog of "Go to record..." takes every number as typed: a record of the load is shown, one
  // beyond it shows the last record and says so.
  void GoToRecordTakesEveryNumberTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("said");
    QTest::newRow("a record") << QStringLiteral("33") << 33 << QString();
    QTest::newRow("the last") << QStringLiteral("57") << 57 << QString();
    QTest::newRow("beyond the load") << QStringLiteral("999") << 57
                                     << QStringLiteral(
                                            "there is no record 999: the load has 57, the last is shown");
  }
  void GoToRecordTakesEveryNumberTyped() {
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(QString, said);
    test::FillStore(ui_->session, 57, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    ShowWindow();
    QString seen;
    // trigger opens a modal dialog and blocks, so a timer polls every 20 ms for it. The timer
    // stops at the first hit, types the text and accepts.
    QTimer typist;
    typist.setInterval(20);
    connect(&typist, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      typist.stop();
      auto* edit = dialog->findChild<QLineEdit*>();
      edit->clear();
      QTest::keyClicks(edit, typed);
      seen = edit->text();
      dialog->accept();
    });
    typist.start();
    ui_->Menus().go_to_record->trigger();
    // The field must keep "999" exactly as typed rather than refuse or clamp it. Only after
    // acceptance is it turned into the last record with a status message.
    QCOMPARE(seen, typed);
    QCOMPARE(ui_->Channels().ShownRecord(), shown);
    if (!said.isEmpty()) QCOMPARE(ui_->Status(), said);
  }

  // Captions, unit labels and status texts reach a contrast of 4.5:1 against the window's grey.
  void TextsContrastWithTheBackground() {
    const QColor background = ui_->window.palette().color(QPalette::Window);
    ChannelPanel& channels = ui_->Channels();
    QList<QPair<QString, QColor>> texts = {
        {"status line", ui_->StatusLine()->palette().color(QPalette::Text)},
        {"position text", ui_->window.Navigator().PositionText()->palette().color(QPalette::Text)},
        {"unit label", channels.UnitLabel(89)->palette().color(QPalette::WindowText)},
        {"selector", ui_->Selector(89)->palette().color(QPalette::WindowText)},
        {"history caption", ui_->window.History().palette().color(QPalette::WindowText)}};
    // Three frame titles are checked alongside the other texts.
    for (ChannelGroup group : {ChannelGroup::kFcpu, ChannelGroup::kEps, ChannelGroup::kRadio})
      texts.append(
          {channels.Frame(group)->title(), channels.Frame(group)->palette().color(QPalette::WindowText)});
    for (const auto& [what, colour] : texts) {
      QVERIFY2(Contrast(colour, background) >= 4.5,
               qPrintable(QStringLiteral("%1: %2").arg(what).arg(Contrast(colour, background))));
    }
  }

  // A status text wider than the line is given whole as its tooltip.
  void LongStatusTextsShowInFullAsTooltip() {
    ShowWindow();
    BottomBar& bar = ui_->window.Bottom();
    bar.SetStatus(QStringLiteral("short"));
    QVERIFY(ui_->StatusLine()->toolTip().isEmpty());
    const QString long_text = QStringLiteral("/home/user/passes/") + QString(200, QLatin1Char('x')) +
                              QStringLiteral(".kss has been written");
    bar.SetStatus(long_text);
    QCOMPARE(ui_->StatusLine()->toolTip(), long_text);
    // The cursor at 0 keeps the start of a long text in view.
    QCOMPARE(ui_->StatusLine()->cursorPosition(), 0);
  }

  // Tab goes through the visible controls as they stand: the selectors of the first tab row by row,
  // never stopping at a read-only value box, then the history frame's "B", and the bottom bar from
  // left to right.
  void TabOrderFollowsTheVisibleControls() {
    ShowWindow();
    QList<QWidget*> chain;
    QWidget* widget = ui_->Channels().tabBar();
    // The focus chain is a ring, so the walk stops on returning to the tab bar. Only visible,
    // enabled controls that take Tab focus are kept.
    do {
      if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled())
        chain.append(widget);
      widget = widget->nextInFocusChain();
    } while (widget != ui_->Channels().tabBar());
    QList<int> selectors;
    for (QWidget* control : chain) {
      for (int channel = 0; channel < kChannelCount; ++channel) {
        if (control == ui_->Selector(channel)) selectors.append(channel);
      }
    }
    // "FCPU" row by row, then "Solar" (the first rows of each).
    QCOMPARE(selectors.mid(0, 5), (QList<int>{0, 18, 1, 11, 19}));
    QCOMPARE(selectors.mid(17, 3), (QList<int>{89, 93, 85}));
    const QList<QWidget*> bottom = {ui_->window.History().BarsBox(), ui_->window.Bottom().ScreenshotButton(),
                                    ui_->StatusLine(), ui_->window.Navigator().PositionText()};
    QCOMPARE(chain.mid(chain.indexOf(bottom.front()), 4), bottom);
    // The history frame's "B" comes right after selector 75, the last selector in the chain.
    QCOMPARE(chain.indexOf(bottom.front()), chain.indexOf(ui_->Selector(75)) + 1);
    for (int channel = 0; channel < kChannelCount; ++channel)
      QVERIFY(!chain.contains(ui_->ValueBox(channel)));
    // "X- Photodiode" in the third row of "Solar": 24 selectors on, no box between.
    QCOMPARE(chain.indexOf(ui_->Selector(96)) - chain.indexOf(ui_->Selector(0)), 24);
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::MainWindowTest)
#include "main_window_test.moc"
