// The start-up sequence on a window and the about box "Info".
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/info_box.h"
#include "app/startup.h"
#include "support/fifo_release.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/export_commands.h"
#include "ui/local_path.h"
#include "ui/main_window.h"

namespace vorsta {

// Drives RunStartup on a real MainWindow. Each test gets a fresh session and window from init,
// while output_ is one temporary folder shared by all the tests.
class StartupTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
  QTemporaryDir output_;

 private slots:
  void init() {
    session_ = std::make_unique<Session>();
    // The window is built on *session_, so the session must outlive it: cleanup drops only the
    // window, and the members' order destroys window_ before session_.
    window_ = std::make_unique<MainWindow>(*session_);
  }
  void cleanup() { window_.reset(); }

  void StartupWritesTheCatalogueAndReadsConfIni() {
    QTemporaryDir program;
    QTemporaryDir user;
    QFile file(user.filePath(QStringLiteral("conf.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is in the user folder only, with a comment line and mixed-case keys; the empty
    // program folder has no conf.ini to take precedence.
    file.write(
        "# screenshots beside the logs\r\nScreenshot = no\r\nIMAGE_PATH=/data/Shots\r\nimage_format=bmp\r\n");
    file.close();
    RunStartup(*window_, {program.path(), user.path(), output_.path()});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // These two texts come from the channel catalogue the start-up writes.
    QCOMPARE(window_->Channels().Selector(89)->text(), QStringLiteral("Y- internal Temp"));
    QCOMPARE(window_->Channels().UnitLabel(28)->text(), QStringLiteral("degC"));
    QVERIFY(!window_->Bottom().ScreenshotButton()->isVisible());
    QCOMPARE(window_->Exports().ImagePath(), QStringLiteral("/data/Shots/"));
    QCOMPARE(window_->Exports().PictureFormat(), ScreenshotFormat::kBmpForConverter);
  }

  // Without conf.ini pictures are PNG files in the output folder, made when missing; nothing goes to
  // the program's folder.
  void WithoutConfIniTheButtonShowsAndShotsGoToTheOutputFolder() {
    QTemporaryDir program;
    const QString output = output_.filePath(QStringLiteral("Documents"));
    // An empty user folder leaves only the program folder, which has no conf.ini; the Documents
    // output subfolder does not exist yet.
    RunStartup(*window_, {program.path(), QString(), output});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->Bottom().ScreenshotButton()->isVisible());
    QCOMPARE(window_->Exports().PictureFormat(), ScreenshotFormat::kPng);
    window_->Exports().SaveWindowScreenshot();
    // With no log loaded the name is just vorsta.png, and saving created the missing folder.
    QVERIFY(QFile::exists(output + QStringLiteral("/vorsta.png")));
    // Nothing, neither picture nor configuration, was written to the program's folder.
    QCOMPARE(QDir(program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // A FIFO as conf.ini or as the user's limits file would hold the start until some writer came: each
  // is refused, and the status line says which and why.
  void FifosForConfIniAndLimitsDoNotHoldTheStart() {
    QTemporaryDir program;
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("vorsta")));
    const QString conf_ini = program.filePath(QStringLiteral("conf.ini"));
    const QString limits = config.filePath(QStringLiteral("vorsta/limits.yaml"));
    const test::FifoRelease conf_fifo(LocalPath(conf_ini));
    const test::FifoRelease limits_fifo(LocalPath(limits));
    QVERIFY(conf_fifo.Made() && limits_fifo.Made());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The user's limits file is looked up under XDG_CONFIG_HOME, so pointing that variable here
    // puts the FIFO in its way.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    RunStartup(*window_, {program.path(), QString(), output_.path()});
    // The variable is restored, or unset when it was unset before, so later tests see the original
    // environment.
    if (saved.isNull()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", saved);
    }
    QVERIFY2(!conf_fifo.HadToRelease(), "conf.ini was opened to wait for a writer");
    QVERIFY2(!limits_fifo.HadToRelease(), "limits.yaml was opened to wait for a writer");
    const QString status = window_->Bottom().StatusLine()->text();
    QVERIFY2(status.startsWith("conf.ini not used: cannot read \"" + conf_ini + "\": it is a FIFO"),
             qPrintable(status));
    QVERIFY2(
        status.contains("limits refused: cannot read \"" + limits + "\": it is a FIFO, not a regular file"),
        qPrintable(status));
    // isVisibleTo is used because the window is never shown here; the refused conf.ini leaves the
    // button's default, visible.
    QVERIFY(window_->Bottom().ScreenshotButton()->isVisibleTo(window_.get()));
  }

  void InfoMenuShowsOneModelessAboutBox() {
    QPointer<InfoBox> box;
    // The test wires AboutRequested itself. The QPointer lets a second trigger find the open box,
    // and it clears when that box is destroyed.
    connect(window_.get(), &MainWindow::AboutRequested, this, [&] { ShowInfoBox(box, window_.get()); });
    window_->show();
    QAction* info = window_->Menus().info;
    info->trigger();
    QVERIFY(box);
    InfoBox* first = box;
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    QCOMPARE(first->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(first->size(), QSize(554, 338));
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("Label10"))->text(),
             QStringLiteral("Version 1.5    (25 February 2015)"));
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("Label9"))->text(), QStringLiteral("BETA"));
    QVERIFY(
        first->findChild<QLabel*>(QStringLiteral("Label11"))->text().contains(QStringLiteral("WARRANTY")));
    info->trigger();
    // A second trigger while the box is open brings up no second box.
    QCOMPARE(box.data(), first);
    QCOMPARE(window_->findChildren<InfoBox*>().size(), 1);
    first->close();
    // QTRY_VERIFY processes events until the pointer clears, as the box may be deleted only after
    // close returns.
    QTRY_VERIFY(box.isNull());
    info->trigger();
    QVERIFY(box);
    QVERIFY(box->isVisible());
  }
};

}  // namespace vorsta

// Generates main, which runs each private slot of StartupTest with init before it and cleanup
// after it.
QTEST_MAIN(vorsta::StartupTest)
#include "startup_test.moc"
