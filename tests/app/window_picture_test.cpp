// vorsta --screenshot as scripts/screenshot runs it, on the offscreen platform's own small screen: the
// picture is the whole window at its designed size with the charts drawn, and a load that fails is an error
// (exit status 1, a message naming the file, no picture), as is a tab it does not have (the message lists
// those it has) and a session without a display. The program runs with a home of its own: it keeps
// nothing.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "ui/main_window.h"

namespace vorsta {

class WindowPictureTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir home_;

  // Runs vorsta with the arguments; its exit status, standard error in `error`; -1 for a crash or when it
  // had to be killed after the bound.
  int RunVorsta(const QStringList& arguments, QString& error, int bound_ms = 60000,
                bool with_display = true) {
    QProcess vorsta;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform with its default screen, 800x600: smaller than the window.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!with_display) {
      for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    vorsta.setProcessEnvironment(environment);
    vorsta.start(QStringLiteral(VORSTA_EXE), arguments);
    if (!vorsta.waitForFinished(bound_ms)) {
      vorsta.kill();
      vorsta.waitForFinished();
      return -1;
    }
    error = QString::fromLocal8Bit(vorsta.readAllStandardError());
    return vorsta.exitStatus() == QProcess::NormalExit ? vorsta.exitCode() : -1;
  }

 private slots:
  void initTestCase() { QVERIFY(home_.isValid()); }

  void ThePictureIsTheWholeWindowAtItsDesignedSize() {
    const QString picture = home_.filePath(QStringLiteral("window.png"));
    QString error;
    QCOMPARE(
        RunVorsta({QStringLiteral("--screenshot"), picture, QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss")},
                  error),
        0);
    const QImage saved(picture);
    QVERIFY(!saved.isNull());
    const QSize designed = MainWindow::DesignedClientSize();
    QCOMPARE(saved.width(), designed.width());
    QVERIFY2(saved.height() > designed.height() && saved.height() < designed.height() + 40,
             qPrintable(QString::number(saved.height())));
    QVERIFY(!QDir(home_.filePath(QStringLiteral("data"))).exists(QStringLiteral("vorsta/archive.sqlite")));
    // The history chart is drawn, not its empty frame: the bars of the pass, strongly blue, fill a good part
    // of the lower half.
    int blue = 0;
    for (int y = saved.height() / 2; y < saved.height(); ++y) {
      for (int x = 0; x < saved.width(); ++x) {
        const QColor colour = saved.pixelColor(x, y);
        if (colour.blue() - colour.red() > 80) ++blue;
      }
    }
    QVERIFY2(blue > 10000, qPrintable(QString::number(blue)));
  }

  // A FIFO in the place of the user's settings file would hold the window's start until some writer
  // came: it is left alone, and the window starts without it.
  void ASettingsFileThatIsAFifoDoesNotHoldTheStart() {
    QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("config/vorsta")));
    const QString settings = home_.filePath(QStringLiteral("config/vorsta/vorsta.conf"));
    QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0);
    const QString picture = home_.filePath(QStringLiteral("fifo.png"));
    QString error;
    const int status =
        RunVorsta({QStringLiteral("--screenshot"), picture, QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss")},
                  error, 20000);
    QFile::remove(settings);
    QCOMPARE(status, 0);
    QVERIFY(!QImage(picture).isNull());
  }

  void ALoadThatFailsIsAnError() {
    const QString picture = home_.filePath(QStringLiteral("none.png"));
    QString error;
    QCOMPARE(
        RunVorsta({QStringLiteral("--screenshot"), picture, home_.filePath(QStringLiteral("nothere.kss"))},
                  error),
        1);
    QVERIFY2(error.contains(QStringLiteral("nothere.kss")), qPrintable(error));
    QVERIFY(!QFile::exists(picture));
  }

  void TheTabNamedIsThePictures_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("status");
    QTest::newRow("known, case ignored") << QStringLiteral("trend") << 0;
    QTest::newRow("unknown") << QStringLiteral("Weather") << 1;
  }
  void TheTabNamedIsThePictures() {
    QFETCH(QString, tab);
    QFETCH(int, status);
    const QString picture = home_.filePath(QStringLiteral("tab.png"));
    QFile::remove(picture);
    QString error;
    QCOMPARE(RunVorsta({QStringLiteral("--screenshot"), picture, QStringLiteral("--tab"), tab}, error),
             status);
    QCOMPARE(QFile::exists(picture), status == 0);
    if (status != 0) {
      QVERIFY2(error.contains(tab), qPrintable(error));
      QVERIFY2(error.contains(QStringLiteral("the tabs are: FCPU / Solar, EPS, ")) &&
                   error.contains(QStringLiteral(", Trend, Alarms")),
               qPrintable(error));
    }
  }

  // Without a display the window cannot open: said on standard error, exit status 1, never an abort.
  void WithoutADisplayItSaysSo() {
    QString error;
    QCOMPARE(RunVorsta({QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss")}, error, 60000, false), 1);
    QVERIFY2(error.startsWith(QStringLiteral("vorsta: no display")), qPrintable(error));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::WindowPictureTest)
#include "window_picture_test.moc"
