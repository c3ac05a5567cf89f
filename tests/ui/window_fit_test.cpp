// The window on the screen the test runs on (its size and scaling set by the test's environment): it
// opens fully visible, at the designed size when that fits, centred; when maximised its charts grow;
// smaller than the channel panel, the client area scrolls and the panel keeps its layout.
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

  void MaximisedTheChartsGrow() {
    MainWindow& window = ui_->window;
    test::FillStore(ui_->session, 30, [](int n, int) { return n; });
    window.RefreshAfterLoad();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize chart_before = ui_->HistoryChart()->size();
    const QSize panel = ui_->Channels().size();
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    QTRY_VERIFY(ui_->HistoryChart()->height() > chart_before.height() ||
                ui_->HistoryChart()->width() > chart_before.width());
    QCOMPARE(ui_->Channels().size(), panel);
  }

  // Smaller than the channel panel, the client area scrolls; the panel keeps its size and layout.
  void SmallerThanThePanelTheClientScrolls() {
    MainWindow& window = ui_->window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize panel = ui_->Channels().size();
    const QPoint row = ui_->Selector(89)->pos();
    window.resize(500, 400);
    QTRY_COMPARE(window.size(), QSize(500, 400));
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    QVERIFY(scroll != nullptr);
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(ui_->Channels().size(), panel);
    QCOMPARE(ui_->Selector(89)->pos(), row);
    QVERIFY(ui_->HistoryChart()->height() >= 100);
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::WindowFitTest)
#include "window_fit_test.moc"
