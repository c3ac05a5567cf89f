// "Archive location...": a file or a server location, tried before it is kept, with the reason a
// location fails; nothing is created or upgraded by the dialog. Servers are tried on the loopback address
// only.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "test_logs.h"
#include "ui/archive_location_dialog.h"
#include "ui/archive_location_trial.h"
#include "window_under_test.h"

namespace vorsta {

class ArchiveLocationTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  QString PathIn(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // Types the location into the dialog and presses OK: whether the dialog kept it, once tried.
  static bool TypeAndConfirm(ArchiveLocationDialog& dialog, bool server, const QString& typed) {
    QRadioButton* choice = server ? dialog.ServerChoice() : dialog.FileChoice();
    QLineEdit* edit = server ? dialog.ServerEdit() : dialog.FileEdit();
    choice->setChecked(true);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([&dialog] { return !dialog.IsTrying(); }, 20000)) return false;
    return dialog.result() == QDialog::Accepted;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // No service of the user's or the system's is ever asked.
    const QString services = PathIn("pg_service.conf");
    QFile file(services);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("PGSERVICEFILE", QFile::encodeName(services));
    qputenv("PGSYSCONFDIR", QFile::encodeName(dir_.path()));
  }

  // What a typed text is taken as: examples of each form a user may type, and the mistakes that made
  // files named after servers.
  void TypedTextsBecomeLocations_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("location");  // empty: refused
    QTest::newRow("file") << false << QStringLiteral("/srv/vorsta/archive.sqlite")
                          << QStringLiteral("/srv/vorsta/archive.sqlite");
    QTest::newRow("file, untidy") << false << QStringLiteral(" /srv//vorsta/./a.sqlite ")
                                  << QStringLiteral("/srv/vorsta/a.sqlite");
    QTest::newRow("server keywords as a file") << false << QStringLiteral("service=vorsta") << QString();
    QTest::newRow("server URI as a file") << false << QStringLiteral("postgresql://db/vorsta") << QString();
    QTest::newRow("no file") << false << QStringLiteral("  ") << QString();
    QTest::newRow("service name") << true << QStringLiteral("vorsta") << QStringLiteral("service=vorsta");
    QTest::newRow("keywords") << true << QStringLiteral("host=db dbname=vorsta")
                              << QStringLiteral("host=db dbname=vorsta");
    QTest::newRow("URI") << true << QStringLiteral("postgresql://me@db:5433/vorsta")
                         << QStringLiteral("postgresql://me@db:5433/vorsta");
    QTest::newRow("neither") << true << QStringLiteral("db server") << QString();
  }
  void TypedTextsBecomeLocations() {
    QFETCH(bool, server);
    QFETCH(QString, typed);
    QFETCH(QString, location);
    const TypedLocation taken = ArchiveLocationOf(server, typed);
    QCOMPARE(taken.location, location);
    QCOMPARE(taken.error.isEmpty(), !location.isEmpty());
  }

  // A new file is kept without being made; an archive is kept; a file of other content, a folder, a
  // typed server in the file field, a server that does not answer and an unknown service are refused
  // with their reason, nothing made and nothing changed.
  void LocationsAreTriedBeforeTheyAreKept_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("new file") << false << PathIn("new/archive.sqlite") << true
                              << QStringLiteral("no archive there yet");
    QTest::newRow("archive") << false << PathIn("kept.sqlite") << true << QStringLiteral("an archive");
    QTest::newRow("archive of 1.5") << false << PathIn("of15.sqlite") << true
                                    << QStringLiteral("an archive of an earlier version");
    QTest::newRow("notes") << false << PathIn("notes.txt") << false << PathIn("notes.txt");
    QTest::newRow("folder") << false << dir_.path() << false << QStringLiteral("is a folder");
    QTest::newRow("server in the file field")
        << false << QStringLiteral("service=vorsta") << false << QStringLiteral("names a server");
    QTest::newRow("server that does not answer")
        << true << QStringLiteral("postgresql://vorsta@127.0.0.1:1/vorsta") << false
        << QStringLiteral("127.0.0.1");
    QTest::newRow("unknown service") << true << QStringLiteral("vorsta_none") << false
                                     << QStringLiteral("vorsta_none");
  }
  void LocationsAreTriedBeforeTheyAreKept() {
    QFETCH(bool, server);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    QFETCH(QString, verdict);
    const QByteArray notes("shopping list\nnot an archive\n");
    {
      QFile file(PathIn("notes.txt"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(notes);
    }
    if (!QFile::exists(PathIn("kept.sqlite"))) {
      // An archive made as the window makes it: by keeping a load.
      test::WindowUnderTest ui;
      ui.window.Archive().SetKeepInArchive(true);
      const QString archive = PathIn("kept.sqlite");
      ui.window.Archive().SetLocationChooser([archive](const QString&) { return std::optional(archive); });
      ui.window.Archive().ChooseLocation();
      test::WriteKissLog(PathIn("pass.kss"), 3);
      ui.window.OpenLogs({PathIn("pass.kss")});
      QVERIFY(ui.WaitIdle());
    }
    if (!QFile::exists(PathIn("of15.sqlite")))
      QVERIFY(QFile::copy(QStringLiteral(VORSTA_UPGRADE_DIR "/archive-1.5.sqlite"), PathIn("of15.sqlite")));
    const QByteArray of15_before = test::ReadBytes(PathIn("of15.sqlite"));
    const QStringList files_before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList current_folder_before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ArchiveLocationDialog dialog(PathIn("kept.sqlite"), 2);
    dialog.show();
    QCOMPARE(TypeAndConfirm(dialog, server, typed), kept);
    QVERIFY2(dialog.Verdict()->text().contains(verdict), qPrintable(dialog.Verdict()->text()));
    if (kept) QCOMPARE(dialog.Location(), ArchiveLocationOf(server, typed).location);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files_before);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), current_folder_before);
    QFile file(PathIn("notes.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), notes);
    QCOMPARE(test::ReadBytes(PathIn("of15.sqlite")), of15_before);
  }

  // The window keeps the location only once the dialog kept it, and makes nothing there until it first
  // keeps beacons: then the archive with its folder.
  void TheWindowMakesTheArchiveWhenItFirstKeepsBeacons() {
    test::WindowUnderTest ui;
    const QString archive = PathIn("confirmed/archive.sqlite");
    bool asked = false;
    ui.window.Archive().SetLocationChooser([&](const QString& current) {
      asked = true;
      ArchiveLocationDialog dialog(current, 2);
      dialog.show();
      if (!TypeAndConfirm(dialog, false, archive)) return std::optional<QString>();
      [&] { QVERIFY(!QFile::exists(archive)); }();
      return std::optional<QString>(dialog.Location());
    });
    ui.window.Archive().ChooseLocation();
    QVERIFY(asked);
    QVERIFY(ui.WaitIdle());
    QCOMPARE(ui.window.Archive().Location(), archive);
    QVERIFY(!QDir(PathIn("confirmed")).exists());
    QVERIFY2(ui.Status().contains(archive), qPrintable(ui.Status()));
    QVERIFY2(ui.Status().contains(QStringLiteral("no archive there yet")), qPrintable(ui.Status()));

    ui.window.Archive().SetKeepInArchive(true);
    const QString log = PathIn("first.kss");
    test::WriteKissLog(log, 2);
    ui.window.OpenLogs({log});
    QVERIFY(ui.WaitIdle());
    QVERIFY(QFile::exists(archive));
    QVERIFY2(ui.Status().endsWith(QStringLiteral("2 new beacons kept, 0 already in the archive")),
             qPrintable(ui.Status()));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ArchiveLocationTest)
#include "archive_location_test.moc"
