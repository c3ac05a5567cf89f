// The "TLM File" menu on the window: each export writes its file and names it in the status line,
// "no input file" before any log is open, and a file that cannot be written is reported as such.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "test_logs.h"
#include "ui/main_window.h"

namespace vorsta {

class ExportCommandsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString previous_folder_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;

  QString Status() const { return window_->findChild<QLineEdit*>(QStringLiteral("Text4"))->text(); }
  void Trigger(const char* action) { window_->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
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
  void init() {
    session_ = std::make_unique<Session>();
    window_ = std::make_unique<MainWindow>(*session_);
    window_->InitChannelCatalogue();
  }
  void cleanup() { window_.reset(); }

  void CsvIsWrittenInTheCurrentFolder() {
    Trigger("WriteCSVFile");
    QCOMPARE(Status(), QStringLiteral("all_vorsta.csv has been written"));
    QCOMPARE(Lines(PathIn(QStringLiteral("all_vorsta.csv"))).size(), 1);
    test::WriteKissLog(PathIn(QStringLiteral("pass.kss")), 6);
    window_->OpenLogs({PathIn(QStringLiteral("pass.kss"))});
    Trigger("WriteCSVFile");
    QCOMPARE(Lines(PathIn(QStringLiteral("all_vorsta.csv"))).size(), 7);
  }

  void ReportAndMagnetometerFilesNeedALog() {
    Trigger("WriteTLMFile");
    QCOMPARE(Status(), QStringLiteral("no input file"));
    Trigger("MnuWriteMagFile");
    QCOMPARE(Status(), QStringLiteral("no input file"));
    QVERIFY(!QFile::exists(PathIn(QStringLiteral(".tlm"))));
  }

  // The report holds the value texts exactly as the boxes show them, for the record on display.
  void ReportAndMagnetometerFilesAreNamedAfterTheLog() {
    test::WriteKissLog(PathIn(QStringLiteral("pass.2015.kss")), 3);
    window_->OpenLogs({PathIn(QStringLiteral("pass.2015.kss"))});
    window_->findChild<QScrollBar*>(QStringLiteral("HScroll1"))->setValue(3);
    Trigger("WriteTLMFile");
    const QString report = PathIn(QStringLiteral("pass.2015.tlm"));
    QCOMPARE(Status(), report + QStringLiteral(" has been written"));
    const QStringList lines = Lines(report);
    QCOMPARE(lines.size(), 65);  // line 4 is empty
    QVERIFY(lines[3].startsWith(QStringLiteral("RTC Unix Time")));
    QVERIFY(lines[3].contains(window_->findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text()));
    QVERIFY(lines[3].contains(QStringLiteral("NumResets                       3 ")));

    Trigger("MnuWriteMagFile");
    const QString last = PathIn(QStringLiteral("pass.2015_mag_yp.csv"));
    QCOMPARE(Status(), last + QStringLiteral(" has been written"));
    QCOMPARE(Lines(last).size(), 4);
    QVERIFY(QFile::exists(PathIn(QStringLiteral("pass.2015_mag.csv"))));
  }

  void FailedWriteIsReportedNotAnnounced() {
    QDir(dir_.path()).mkdir(QStringLiteral("gone"));
    const QString log = PathIn(QStringLiteral("gone/pass.kss"));
    test::WriteKissLog(log, 2);
    window_->OpenLogs({log});
    QVERIFY(QDir(PathIn(QStringLiteral("gone"))).removeRecursively());
    Trigger("WriteTLMFile");
    QVERIFY2(!Status().contains(QStringLiteral("has been written")), qPrintable(Status()));
    QVERIFY2(Status().contains(PathIn(QStringLiteral("gone/pass.tlm"))), qPrintable(Status()));
    Trigger("MnuWriteMagFile");
    QVERIFY2(!Status().contains(QStringLiteral("has been written")), qPrintable(Status()));
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ExportCommandsTest)
#include "export_commands_test.moc"
