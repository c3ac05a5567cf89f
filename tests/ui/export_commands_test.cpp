// The "TLM File" menu on the window: each export writes its files to the output folder (the documents
// folder), never to the current or the program's folder, and names the folder and every file in the
// status line; "no input file" before any log is open, and a file that cannot be written is reported as
// such, nothing announced as written; the window and vorsta-decode write the same files from the same
// records.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sstream>

#include "cli/decode_run.h"
#include "test_logs.h"
#include "window_under_test.h"

namespace vorsta {

class ExportCommandsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString previous_folder_;
  std::unique_ptr<test::WindowUnderTest> ui_;

  QString Status() const { return ui_->Status(); }
  QString PathIn(const QString& name) const { return dir_.filePath(name); }
  QStringList Lines(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    previous_folder_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void cleanupTestCase() { QDir::setCurrent(previous_folder_); }
  void init() { ui_ = std::make_unique<test::WindowUnderTest>(); }
  void cleanup() { ui_.reset(); }

  void CsvIsWrittenInTheOutputFolder() {
    const QString csv = ui_->OutputPath(QStringLiteral("all_vorsta.csv"));
    ui_->Menus().write_csv_file->trigger();
    QCOMPARE(Status(), csv + QStringLiteral(" has been written"));
    QCOMPARE(Lines(csv).size(), 1);
    test::WriteKissLog(PathIn(QStringLiteral("pass.kss")), 6);
    ui_->window.OpenLogs({PathIn(QStringLiteral("pass.kss"))});
    QVERIFY(ui_->WaitIdle());
    ui_->Menus().write_csv_file->trigger();
    QCOMPARE(Lines(csv).size(), 7);
    // Neither the current folder nor the log's.
    QVERIFY(!QFile::exists(PathIn(QStringLiteral("all_vorsta.csv"))));
  }

  void ReportAndMagnetometerFilesNeedALog() {
    ui_->Menus().write_tlm_file->trigger();
    QCOMPARE(Status(), QStringLiteral("no input file"));
    ui_->Menus().write_mag_file->trigger();
    QCOMPARE(Status(), QStringLiteral("no input file"));
    QVERIFY(!QFile::exists(PathIn(QStringLiteral(".tlm"))));
  }

  // The report holds the value texts as the boxes show them, for the record on display, its dates ISO
  // dates.
  void ReportAndMagnetometerFilesAreNamedAfterTheLog() {
    test::WriteKissLog(PathIn(QStringLiteral("pass.2015.kss")), 3);
    ui_->window.OpenLogs({PathIn(QStringLiteral("pass.2015.kss"))});
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(3);
    ui_->Menus().write_tlm_file->trigger();
    const QString report = ui_->OutputPath(QStringLiteral("pass.2015.tlm"));
    QCOMPARE(Status(), report + QStringLiteral(" has been written"));
    QVERIFY(!QFile::exists(PathIn(QStringLiteral("pass.2015.tlm"))));
    const QStringList lines = Lines(report);
    QCOMPARE(lines.size(), 65);  // line 4 is empty
    QVERIFY(lines[3].startsWith(QStringLiteral("RTC Unix Time")));
    QVERIFY2(lines[3].contains(QStringLiteral("1424870712 sec  -> 2015-02-25 13:25:12")),
             qPrintable(lines[3]));
    QVERIFY(lines[3].contains(QStringLiteral("NumResets                       3 ")));

    // All five files in one line, after their folder.
    ui_->Menus().write_mag_file->trigger();
    QCOMPARE(Status(), ui_->output_folder.path() +
                           QStringLiteral(": pass.2015_mag.csv, pass.2015_mag_xm.csv, pass.2015_mag_xp.csv, "
                                          "pass.2015_mag_ym.csv, pass.2015_mag_yp.csv have been written"));
    QCOMPARE(Lines(ui_->OutputPath(QStringLiteral("pass.2015_mag_yp.csv"))).size(), 4);
    QVERIFY(QFile::exists(ui_->OutputPath(QStringLiteral("pass.2015_mag.csv"))));
  }

  // An output folder that cannot be made (below a file): each command names the file that failed and
  // says that nothing was written.
  void FailedWriteIsReportedNotAnnounced() {
    test::WriteKissLog(PathIn(QStringLiteral("pass.kss")), 2);
    ui_->window.OpenLogs({PathIn(QStringLiteral("pass.kss"))});
    QVERIFY(ui_->WaitIdle());
    QFile blocker(PathIn(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = PathIn(QStringLiteral("blocker/Documents"));
    ui_->window.SetOutputFolder(folder);
    struct Case {
      QAction* command;
      QString failed;
    };
    const Case cases[] = {{ui_->Menus().write_csv_file, folder + QStringLiteral("/all_vorsta.csv")},
                          {ui_->Menus().write_tlm_file, folder + QStringLiteral("/pass.tlm")},
                          {ui_->Menus().write_mag_file, folder + QStringLiteral("/pass_mag.csv")}};
    for (const Case& c : cases) {
      c.command->trigger();
      QVERIFY2(Status().startsWith(QStringLiteral("cannot write ") + c.failed + QStringLiteral(": ")),
               qPrintable(Status()));
      QVERIFY2(Status().endsWith(QStringLiteral("; nothing was written")), qPrintable(Status()));
    }
  }

  // The sample pass through the window and through vorsta-decode: every export file the same, byte
  // for byte, the report of record 7 included, its dates ISO dates in both, whatever the user's
  // regional date style.
  void WindowAndCommandLineWriteTheSameFiles() {
    const QString window_folder = PathIn(QStringLiteral("window"));
    const QString cli_folder = PathIn(QStringLiteral("cli"));
    for (const QString& folder : {window_folder, cli_folder}) {
      QVERIFY(QDir().mkpath(folder));
      QVERIFY(
          QFile::copy(QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss"), folder + QStringLiteral("/pass.kss")));
    }

    ui_->window.SetOutputFolder(window_folder);
    ui_->window.OpenLogs({window_folder + QStringLiteral("/pass.kss")});
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(7);
    ui_->Menus().write_csv_file->trigger();
    ui_->Menus().write_tlm_file->trigger();
    ui_->Menus().write_mag_file->trigger();

    QDir::setCurrent(cli_folder);
    const ParsedCommandLine parsed = ParseCommandLine({"--csv", "--tlm", "7", "--mag", "pass.kss"});
    QVERIFY2(parsed.error.empty(), parsed.error.c_str());
    std::ostringstream out;
    std::ostringstream err;
    StopRequest not_stopped;
    QCOMPARE(RunDecode(parsed.options, '.', not_stopped, out, err), 0);
    QDir::setCurrent(dir_.path());

    const QStringList written =
        QDir(cli_folder).entryList({QStringLiteral("*.csv"), QStringLiteral("*.tlm")});
    QCOMPARE(written.size(), 1 + 1 + 5);
    QCOMPARE(QDir(window_folder).entryList({QStringLiteral("*.csv"), QStringLiteral("*.tlm")}), written);
    for (const QString& name : written) {
      QFile window_file(window_folder + QLatin1Char('/') + name);
      QFile cli_file(cli_folder + QLatin1Char('/') + name);
      QVERIFY(window_file.open(QIODevice::ReadOnly) && cli_file.open(QIODevice::ReadOnly));
      const QByteArray from_window = window_file.readAll();
      const QByteArray from_cli = cli_file.readAll();
      QVERIFY2(from_window == from_cli,
               qPrintable(name + QLatin1Char('\n') + from_window.left(400) + from_cli.left(400)));
    }
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ExportCommandsTest)
#include "export_commands_test.moc"
