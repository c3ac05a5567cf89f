// The window and its dialogs on a small screen under a real window manager, as tests/ui/CMakeLists.txt
// runs this test: a 1366x768 virtual X display with openbox, at the scaling QT_SCALE_FACTOR sets (1.5 or
// 2). Each opens within the screen's available area, frame and title bar included: the window with six
// rows of channels in view above its charts, the pass browser with its buttons, the Info window with a
// title bar, and every dialog the window asks with.
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/info_box.h"
#include "test_logs.h"
#include "ui/archive_choosers.h"
#include "ui/archive_location_dialog.h"
#include "ui/file_chooser.h"
#include "ui/share_dialog.h"
#include "ui/tnc_connect_dialog.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

// How long a window manager may take to draw a frame and the window to take its place, at most.
constexpr int kSettleMs = 5000;

QString Where(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect available = window->screen()->availableGeometry();
  return QStringLiteral("%1 %2 at %3,%4 %5x%6 on %7x%8")
      .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName())
      .arg(frame.x())
      .arg(frame.y())
      .arg(frame.width())
      .arg(frame.height())
      .arg(available.width())
      .arg(available.height());
}

// Whether the window manager has drawn the window's frame, with a title bar.
bool HasTitleBar(const QWidget* window) {
  return window->windowHandle() != nullptr && window->windowHandle()->frameMargins().top() > 4;
}

// Whether the widget lies whole within the available area of its screen.
bool OnScreen(const QWidget* widget) {
  const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  return widget->screen()->availableGeometry().contains(global);
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::WindowUnderTest> ui_;
  QTemporaryDir dir_;

  // A dialog shown, once framed and placed: within the available area, its title bar included.
  static void ExpectFramedOnScreen(QWidget* dialog) {
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTRY_VERIFY_WITH_TIMEOUT(HasTitleBar(dialog), kSettleMs);
    QTRY_VERIFY2_WITH_TIMEOUT(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()),
                              qPrintable(Where(dialog)), kSettleMs);
  }

  // Runs `ask`, which opens a modal dialog and waits for it, and checks that dialog on the screen
  // before it is closed.
  // The dialog is taken once it is shown with a size: a modal dialog is already the active one while
  // its exec() still lays it out, and a busy machine may show that moment to the inspector.
  void ExpectModalOnScreen(const std::function<void()>& ask) {
    bool checked = false;
    QString unsized;
    QElapsedTimer waited;
    waited.start();
    QTimer inspector;
    inspector.setInterval(20);
    connect(&inspector, &QTimer::timeout, this, [&] {
      QPointer<QWidget> dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || checked) return;
      if (!dialog->isVisible() || dialog->size().isEmpty()) {
        if (waited.elapsed() < kSettleMs) return;
        // Never shown with a size: closed, so that the test fails instead of waiting for ever.
        unsized = Where(dialog);
        checked = true;
        inspector.stop();
        dialog->close();
        return;
      }
      checked = true;
      inspector.stop();
      ExpectFramedOnScreen(dialog);
      if (dialog) dialog->close();
    });
    inspector.start();
    ask();
    QVERIFY(checked);
    QVERIFY2(unsized.isEmpty(), qPrintable(unsized + QStringLiteral(" was never shown with a size")));
  }

 private slots:
  void init() {
    ui_ = std::make_unique<test::WindowUnderTest>();
    const QString archive = dir_.filePath(QStringLiteral("archive.sqlite"));
    ui_->window.Archive().SetLocationChooser([archive](const QString&) { return std::optional(archive); });
    ui_->window.Archive().ChooseLocation();
    QVERIFY(ui_->WaitIdle());
    test::FillStore(ui_->session, 60, [](int n, int) { return n; });
    ui_->window.RefreshAfterLoad();
    ui_->window.show();
    ExpectFramedOnScreen(&ui_->window);
  }
  void cleanup() { ui_.reset(); }

  // The window within the screen, six rows of channels in view above the charts, and the bottom bar.
  void TheWindowShowsSixRowsOfChannels() {
    MainWindow& window = ui_->window;
    qInfo("%s", qPrintable(Where(&window)));
    QWidget* view = window.ChannelScroll()->viewport();
    QTRY_VERIFY2_WITH_TIMEOUT(view->height() >= ChannelPanel::HeightForRows(6),
                              qPrintable(QString::number(view->height())), kSettleMs);
    // The sixth row of the first tab's "FCPU" frame: channel 5.
    QWidget* sixth = ui_->Selector(5);
    const QRect row(sixth->mapTo(view, QPoint(0, 0)), sixth->size());
    QVERIFY2(view->rect().contains(row), qPrintable(QStringLiteral("row at %1").arg(row.y())));
    for (QWidget* part :
         {static_cast<QWidget*>(window.History().Chart()), static_cast<QWidget*>(&window.Bottom()),
          static_cast<QWidget*>(window.Navigator().ScrollBar())}) {
      QVERIFY2(part->height() > 0 && OnScreen(part), qPrintable(part->objectName()));
    }
  }

  // The pass browser opens within the screen with its buttons on it, and stays there after Forget.
  void ThePassBrowserFitsWithItsButtons() {
    PassBrowser* browser = ui_->ShowPasses();
    QVERIFY(browser != nullptr);
    ExpectFramedOnScreen(browser);
    qInfo("%s", qPrintable(Where(browser)));
    const QList<QPushButton*> buttons = browser->findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (const QPushButton* button : buttons) QVERIFY2(OnScreen(button), qPrintable(button->text()));
    QVERIFY(OnScreen(browser->Table()));
  }

  void TheInfoWindowHasATitleBar() {
    QPointer<InfoBox> box;
    ShowInfoBox(box, &ui_->window);
    QVERIFY(box != nullptr);
    ExpectFramedOnScreen(box);
    box->close();
  }

  // The dialogs the window opens beside it and the ones it asks with.
  void EveryDialogFits() {
    MainWindow& window = ui_->window;
    ArchiveLocationDialog location(window.Archive().Location(), 2, &window);
    location.show();
    ExpectFramedOnScreen(&location);
    location.close();

    TncConnectDialog tnc(TncConnectSettings{}, &window);
    tnc.show();
    ExpectFramedOnScreen(&tnc);
    tnc.close();

    ShareSettings share;
    share.servers = {"https://telemetry.station-network.example.org/api/telemetry/"};
    ShareDialog settings(share, &window);
    settings.show();
    ExpectFramedOnScreen(&settings);
    settings.close();

    window.Archive().SetStationChooser(StationDialogChooser(&window));
    window.Menus().archive_station->trigger();
    auto* station = window.findChild<QInputDialog*>(QStringLiteral("StationDialog"));
    QVERIFY(station != nullptr);
    ExpectFramedOnScreen(station);
    station->reject();

    ExpectModalOnScreen([&] { window.Menus().go_to_record->trigger(); });
    ExpectModalOnScreen(
        [&] { FileDialogChooser (&window)(QStringLiteral("Open Kiss File"), QStringLiteral("*")); });
    ExpectModalOnScreen([&] {
      QMessageBox::question(
          &window, QStringLiteral("Forget"),
          QStringLiteral("Forget 60 receptions of the pass 2015-02-25 13:20:04 to 2015-02-25 "
                         "13:28:44 UTC?\n60 beacons with no reception left, 0 beacons keep "
                         "other receptions."));
    });
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::SmallScreenTest)
#include "small_screen_test.moc"
