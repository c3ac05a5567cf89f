// The window on the screen the test runs on (its size and scaling set by the test's environment): it
// opens fully visible, at the designed size when that fits, centred, its frame included once the window
// manager has drawn it; maximised, its frames and charts take the width; smaller than the channel
// panel, only the panel scrolls, keeping its layout, while the bottom bar and a readable chart stay.
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "test_logs.h"
#include "window_under_test.h"

namespace vorsta {

class WindowFitTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::WindowUnderTest> ui_;

 private slots:
  void init() { ui_ = std::make_unique<test::WindowUnderTest>(); }
  void cleanup() { ui_.reset(); }

  void OpeningGeometryFitsTheArea_data() {
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QSize designed(816, 750);
    // Frame 2 px on the sides and below, 23 px title bar; areas in device-independent pixels.
    QTest::newRow("100 % on 1920x1080") << designed << QRect(0, 0, 1920, 1040) << QRect(552, 155, 816, 750);
    QTest::newRow("150 % on 1920x1080") << designed << QRect(0, 0, 1280, 693) << QRect(232, 23, 816, 668);
    QTest::newRow("200 % on 1920x1080") << designed << QRect(0, 0, 960, 520) << QRect(72, 23, 816, 495);
    QTest::newRow("100 % on 1366x768") << designed << QRect(0, 0, 1366, 728) << QRect(275, 23, 816, 703);
    QTest::newRow("narrow, second screen")
        << designed << QRect(1920, 30, 700, 900) << QRect(1922, 115, 696, 750);
  }
  void OpeningGeometryFitsTheArea() {
    QFETCH(QSize, designed);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QMargins frame(2, 23, 2, 2);
    const QRect opened = OpeningGeometry(designed, frame, available);
    QCOMPARE(opened, expected);
    QVERIFY(available.contains(opened.marginsAdded(frame)));
  }

  void OpensFullyVisibleAndCentred() {
    MainWindow& window = ui_->window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    qInfo("screen %dx%d, scale %s: window %d,%d %dx%d", available.width(), available.height(),
          qgetenv("QT_SCALE_FACTOR").constData(), frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY2(available.contains(frame), "the window reaches beyond the screen");
    QVERIFY(window.menuBar()->mapTo(&window, QPoint(0, 0)).y() >= 0);
    const QSize designed = MainWindow::DesignedClientSize();
    QCOMPARE(window.centralWidget()->width(),
             std::min(designed.width(), available.width() - (frame.width() - window.width())));
    if (frame.height() < available.height() - 1)
      QCOMPARE(window.centralWidget()->height(), designed.height());
    QVERIFY(std::abs(frame.center().x() - available.center().x()) <= 1);
    QVERIFY(std::abs(frame.center().y() - available.center().y()) <= 1);
  }

  // A window manager that draws its frame only after the window is shown, as X11 ones do: the frame
  // too ends up inside the available area, title bar included.
  void TheFrameDrawnLaterStaysOnTheScreen() {
    MainWindow& window = ui_->window;
    bool decorated = false;
    const QMargins frame(4, 30, 4, 4);
    window.SetFrameMargins([&decorated, frame] { return decorated ? frame : QMargins(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    decorated = true;
    const QRect available = window.screen()->availableGeometry();
    QTRY_VERIFY2(available.contains(window.geometry().marginsAdded(frame)),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4")
                                .arg(window.x())
                                .arg(window.y())
                                .arg(window.width())
                                .arg(window.height())));
    QVERIFY(std::abs(window.geometry().marginsAdded(frame).center().x() - available.center().x()) <= 1);
  }

  void MaximisedTheFramesAndChartsTakeTheWidth() {
    MainWindow& window = ui_->window;
    test::FillStore(ui_->session, 30, [](int n, int) { return n; });
    window.RefreshAfterLoad();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize chart_before = ui_->HistoryChart()->size();
    const QSize panel = ui_->Channels().size();
    QGroupBox* solar = ui_->Channels().Frame(ChannelGroup::kSolar);
    const int solar_width = solar->width();
    const int third_column = ui_->Selector(85)->x();
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    const int wider = window.screen()->availableGeometry().width() - 816;
    if (wider < 100) QSKIP("the screen is hardly wider than the window");
    QTRY_VERIFY(ui_->Channels().width() > panel.width() + wider / 2);
    QCOMPARE(ui_->Channels().height(), panel.height());
    QTRY_VERIFY(solar->width() > solar_width + wider / 2);
    QVERIFY(ui_->Selector(85)->x() > third_column);
    QVERIFY(ui_->HistoryChart()->width() > chart_before.width() + wider / 2);
    for (int tab : {ChannelPanel::kMagnetometerTab, ui_->Channels().indexOf(&window.Rf())}) {
      ui_->Channels().setCurrentIndex(tab);
      const QWidget* chart = tab == ChannelPanel::kMagnetometerTab ? static_cast<QWidget*>(ui_->Group())
                                                                   : static_cast<QWidget*>(ui_->RfChart());
      QTRY_VERIFY2(chart->width() > 600 + wider / 2, qPrintable(QString::number(chart->width())));
    }
  }

  // The splitter between the channel panel and the history chart shares their height as the user drags
  // it, never below six rows of channels, and opens where it was left.
  void TheSplitterStaysWhereTheUserLeftIt() {
    QTemporaryDir settings;
    const QString file = settings.filePath(QStringLiteral("vorsta.ini"));
    int left_at = 0;
    for (int run = 0; run < 2; ++run) {
      test::WindowUnderTest ui;
      ui.window.Archive().UseSettingsFile(file);
      ui.window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
      QScrollArea* panel = ui.window.ChannelScroll();
      if (run == 1) {
        QTRY_COMPARE(panel->height(), left_at);
        break;
      }
      QSplitterHandle* handle = ui.window.PanelSplitter()->handle(1);
      const QPoint grip = handle->rect().center();
      const int before = panel->height();
      QTest::mousePress(handle, Qt::LeftButton, {}, grip);
      for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(0, 8 * step)),
                         handle->mapToGlobal(QPointF(grip - QPoint(0, 8 * step))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
      }
      QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 80));
      QTRY_VERIFY2(panel->height() < before - 40, qPrintable(QString::number(panel->height())));
      // Dragged far up, it stops at six rows.
      QTest::mousePress(handle, Qt::LeftButton, {}, grip);
      QMouseEvent far(QEvent::MouseMove, QPointF(grip - QPoint(0, 1000)),
                      handle->mapToGlobal(QPointF(grip - QPoint(0, 1000))), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(handle, &far);
      QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 1000));
      QTRY_COMPARE(panel->height(), ui.window.LeastPanelHeight());
      left_at = panel->height();
    }
  }

  // With less room than designed only the channel panel scrolls, keeping its layout; the bottom bar
  // stays whole in view; the panel gives up height first, down to six rows of channels, so that the
  // history chart stays readable, else at its least (at the screen's own size too, for 200 %).
  void SmallerOnlyThePanelScrolls_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("640x480") << QSize(640, 480);
    QTest::newRow("500x400") << QSize(500, 400);
    QTest::newRow("the screen's area") << QSize();
  }
  void SmallerOnlyThePanelScrolls() {
    QFETCH(QSize, size);
    MainWindow& window = ui_->window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    if (!size.isValid()) size = available.size() - QSize(0, 30);
    if (size.width() >= 816 && size.height() >= 760) QSKIP("the screen has room for the designed size");
    const QSize panel = ui_->Channels().minimumSize();
    const QPoint row = ui_->Selector(89)->pos();
    window.resize(size);
    QTRY_COMPARE(window.size(), size.expandedTo(window.minimumSizeHint()));
    QScrollArea* scroll = window.ChannelScroll();
    // The panel scrolls when the window has no room for it beside a readable chart.
    if (size.height() < 600) QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    if (size.width() < 816) {
      QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
      QCOMPARE(ui_->Selector(89)->pos(), row);
    }
    QCOMPARE(ui_->Channels().height(), panel.height());
    const int view = scroll->height();
    const int chart = ui_->HistoryChart()->height();
    const QString heights = QStringLiteral("panel %1, chart %2").arg(view).arg(chart);
    QVERIFY2(view >= window.LeastPanelHeight(), qPrintable(heights));
    QVERIFY2(chart >= 150 || (view == window.LeastPanelHeight() && chart >= 80), qPrintable(heights));
    for (QWidget* part : {static_cast<QWidget*>(&window.Bottom()), static_cast<QWidget*>(ui_->StatusLine()),
                          static_cast<QWidget*>(window.Navigator().ScrollBar())}) {
      const QRect in_window(part->mapTo(&window, QPoint(0, 0)), part->size());
      QVERIFY2(window.rect().contains(in_window), qPrintable(part->objectName()));
      QCOMPARE(part->visibleRegion().boundingRect(), part->rect());
    }
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::WindowFitTest)
#include "window_fit_test.moc"
