// The open commands on the window, with the file dialog replaced by a stand-in: what a load shows,
// that a cancelled dialog changes nothing, the KISS order, logs from the command line and from a
// drop recognised by their content, files of other kinds refused and never changed, each file
// starting without the time or position of the one before, no load inside another, and a cancelled
// load (one that would never end: /dev/zero read as a KISS log) leaving the records shown before it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <system_error>

#include "export/value_text.h"
#include "test_logs.h"
#include "ui/file_chooser.h"
#include "ui/start_hint.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

const char kSamplePass[] = VORSTA_SAMPLES_DIR "/pass.kss";
const char kSampleServerLog[] = VORSTA_SAMPLES_DIR "/pass_71146.log";

// Beacons framed as a KISS log without any reception time stamp or info frame.
std::vector<uint8_t> UnstampedKissLog(int beacons) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < beacons; ++i) {
    BeaconRawValues raw{};
    raw[1] = 500 + i;
    const auto frame = EncodeKissFrame(EncodeBeaconFrame(raw));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

}  // namespace

class OpenCommandsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<test::WindowUnderTest> ui_;
  QStringList next_choice_;
  QStringList filters_seen_;
  int dialogs_shown_ = 0;

  QString PathIn(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void Choose(const QStringList& paths) { next_choice_ = paths; }

  void Drop(const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ui_->window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ui_->window, &drop);
    QVERIFY(ui_->WaitIdle());
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The folders the dialogs remember are kept in settings of the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(PathIn("config")));
  }

  void init() {
    QVERIFY(dir_.isValid());
    ui_ = std::make_unique<test::WindowUnderTest>();
    dialogs_shown_ = 0;
    filters_seen_.clear();
    ui_->window.Loads().SetFileChooser([this](const QString&, const QString& filter) {
      ++dialogs_shown_;
      filters_seen_.append(filter);
      return next_choice_;
    });
  }
  void cleanup() { ui_.reset(); }

  void LoadShowsFirstRecordAndChartsChannel89() {
    test::WriteKissLog(PathIn("pass.kss"), 57);
    Choose({PathIn("pass.kss")});
    ui_->Menus().open_kiss_file->trigger();
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(dialogs_shown_, 1);
    QCOMPARE(filters_seen_.front(), QStringLiteral("Log Files (*.kss);;Text Files (*.txt);;All Files (*)"));
    QCOMPARE(ui_->session.store.RecordCount(), 57);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 57"));
    QCOMPARE(ui_->Status(), PathIn("pass.kss"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("1"));
    QCOMPARE(ui_->HistoryCaption(), QStringLiteral("Y- internal Temp (deg C)"));
    QCOMPARE(ui_->HistoryChart()->RowCount(), 57);
    QCOMPARE(QString::fromStdString(ui_->HistoryChart()->RowLabels()[0]), QStringLiteral("13:25:10"));
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), PathIn("pass.kss"));
    QCOMPARE(ui_->window.windowTitle(), QStringLiteral("VORSTA Telemetry Decoder  (no station) - pass.kss"));
  }

  void CancelledDialogChangesNothing() {
    test::WriteKissLog(PathIn("a.kss"), 12);
    Choose({PathIn("a.kss")});
    ui_->window.Loads().OpenKissFile();
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(5);
    const QString shown = ui_->ValueText(1);
    Choose({});
    ui_->window.Loads().OpenKissFile();
    QVERIFY(ui_->WaitIdle());
    ui_->window.Loads().OpenServerLog();
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(dialogs_shown_, 3);
    QCOMPARE(ui_->session.store.RecordCount(), 12);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#5 / 12"));
    QCOMPARE(ui_->ValueText(1), shown);
    QCOMPARE(ui_->window.Loads().KissLogPaths().size(), size_t{1});
  }

  // Chosen as b.kss and A.kss, the logs are read as A.kss then b.kss: records 1..3 come from A.
  void KissLogsAreReadInNameOrderCaseIgnored() {
    test::WriteKissLog(PathIn("b.kss"), 2, 100);
    test::WriteKissLog(PathIn("A.kss"), 3, 200);
    Choose({PathIn("b.kss"), PathIn("A.kss")});
    QStringList statuses;
    connect(ui_->StatusLine(), &QLineEdit::textChanged, this,
            [&](const QString& text) { statuses.append(text); });
    ui_->window.Loads().OpenKissFile();
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(statuses, QStringList({PathIn("A.kss"), PathIn("b.kss")}));
    QCOMPARE(ui_->session.store.RecordCount(), 5);
    QCOMPARE(ui_->session.store.Record(1).value[1], 200.0);
    QCOMPARE(ui_->session.store.Record(4).value[1], 100.0);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 5"));
  }

  // Until the first records are shown, the window says how to begin; a file refused changes nothing.
  void TheStartHintSaysHowToBeginUntilTheFirstRecords() {
    ui_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->window));
    const StartHint& hint = ui_->window.Hint();
    QVERIFY(hint.isVisible());
    for (const char* words : {"Open Kiss File", "Ctrl+O", "Open Serverlog", "drop", "Passes..."})
      QVERIFY2(hint.Text().contains(QString::fromUtf8(words)), words);
    QVERIFY(hint.geometry().contains(ui_->window.History().geometry()));
    ui_->window.OpenLogs({PathIn("nothere.kss")});
    QVERIFY(ui_->WaitIdle());
    QVERIFY(hint.isVisible());
    ui_->window.OpenLogs({QString::fromLatin1(kSamplePass)});
    QVERIFY(ui_->WaitIdle());
    QVERIFY(!hint.isVisible());
    QVERIFY(ui_->window.History().isVisible());
  }

  // The window's own dialog opens in the folder of the log on display; with none, in the documents
  // folder at the very first (nothing remembered yet), else the home folder where that is not made yet;
  // never the program's folder, and never with a file name filled in.
  void TheDialogOpensWhereTheLastLogIs() {
    const QString logs = PathIn("logs");
    QVERIFY(QDir().mkpath(logs));
    QString shown_log;
    const auto open_in = [this, &shown_log] {
      QString folder;
      QString name;
      QTimer poll;
      connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll.stop();
        folder = dialog->directory().absolutePath();
        if (const auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
          name = edit->text();
        dialog->reject();
      });
      poll.start(10);
      FileDialogChooser(&ui_->window, [&shown_log] { return shown_log; })(QStringLiteral("Open Kiss File"),
                                                                          QStringLiteral("*"));
      return std::make_pair(folder, name);
    };
    // The user's documents folder, as the desktop names it, made or not yet.
    const auto documents_at = [this](const QString& folder) {
      QVERIFY(QDir().mkpath(PathIn("config")));
      QFile dirs(PathIn("config/user-dirs.dirs"));
      QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
      dirs.write(("XDG_DOCUMENTS_DIR=\"" + folder + "\"\n").toUtf8());
    };
    const QString documents = PathIn("documents/Documents");
    documents_at(documents);
    QCOMPARE(open_in(), std::make_pair(QDir::homePath(), QString()));
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(open_in(), std::make_pair(documents, QString()));
    QFile::remove(PathIn("config/user-dirs.dirs"));
    shown_log = logs + QStringLiteral("/pass.kss");
    QCOMPARE(open_in().first, logs);
  }

  void ServerLogCommandUsesItsFilter() {
    Choose({PathIn("missing_71146.log")});
    ui_->window.Loads().OpenServerLog();
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(filters_seen_.front(),
             QStringLiteral("Server logs (*.log);;Log Files (*71146*.log);;All Files (*)"));
  }

  // Both open commands know a log by what it holds, as the logs dropped: a log of the other kind is
  // read as what it is, and the status line says so; a file that is no log, or cannot be read, is
  // refused and the records on display stay.
  void OpenCommandsRecogniseTheContent_data() {
    QTest::addColumn<bool>("kiss_command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("records");  // 0: refused
    QTest::addColumn<QString>("status");
    QTest::newRow("server log by Open Kiss File")
        << true << QStringLiteral("server.kss") << 60
        << QStringLiteral("server.kss is a server log: read as one");
    QTest::newRow("KISS log by Open Serverlog")
        << false << QStringLiteral("kiss_71146.log") << 9
        << QStringLiteral("kiss_71146.log is a KISS log: read as one");
    QTest::newRow("KISS log by Open Kiss File") << true << QStringLiteral("kiss.txt") << 9 << QString();
    QTest::newRow("notes by Open Kiss File")
        << true << QStringLiteral("notes.txt") << 0 << QStringLiteral("neither a KISS log nor a server log");
    QTest::newRow("notes by Open Serverlog")
        << false << QStringLiteral("notes.txt") << 0 << QStringLiteral("neither a KISS log nor a server log");
    QTest::newRow("continuum file by Open Serverlog")
        << false << QStringLiteral("levels.csv") << 0 << QStringLiteral("holds RF levels, not frames");
    QTest::newRow("missing file by Open Serverlog")
        << false << QStringLiteral("missing_71146.log") << 0 << QStringLiteral("missing_71146.log: ");
    QTest::newRow("missing file by Open Kiss File")
        << true << QStringLiteral("missing.kss") << 0 << QStringLiteral("missing.kss: ");
  }
  void OpenCommandsRecogniseTheContent() {
    QFETCH(bool, kiss_command);
    QFETCH(QString, file);
    QFETCH(int, records);
    QFETCH(QString, status);
    const QTemporaryDir row;
    const auto in = [&row](const QString& name) { return row.filePath(name); };
    test::WriteKissLog(in(QStringLiteral("before.kss")), 6, 300);
    ui_->window.OpenLogs({in(QStringLiteral("before.kss"))});
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(3);
    QVERIFY(QFile::copy(QString::fromLatin1(kSampleServerLog), in(QStringLiteral("server.kss"))));
    test::WriteKissLog(in(QStringLiteral("kiss_71146.log")), 9);
    test::WriteKissLog(in(QStringLiteral("kiss.txt")), 9);
    const auto write_text = [&in](const char* name, std::string_view text) {
      test::WriteFile(in(QString::fromLatin1(name)), std::vector<uint8_t>(text.begin(), text.end()));
    };
    write_text("notes.txt", "AOS 13:19\nrain\n");
    write_text("levels.csv", "2015-02-25 13:25:10,-101.5\n2015-02-25 13:25:11,-100.0\n");

    Choose({in(file)});
    if (kiss_command) {
      ui_->window.Loads().OpenKissFile();
    } else {
      ui_->window.Loads().OpenServerLog();
    }
    QVERIFY(ui_->WaitIdle());
    if (status.isEmpty()) {
      QCOMPARE(ui_->Status(), in(file));
    } else {
      QVERIFY2(ui_->Status().contains(status), qPrintable(ui_->Status()));
    }
    if (records > 0) {
      QCOMPARE(ui_->session.store.RecordCount(), records);
      QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / %1").arg(records));
      QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), in(file));
      return;
    }
    QVERIFY2(ui_->Status().startsWith(in(file)), qPrintable(ui_->Status()));
    QCOMPARE(ui_->session.store.RecordCount(), 6);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#3 / 6"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("302"));
    QCOMPARE(ui_->HistoryChart()->RowCount(), 6);
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), in(QStringLiteral("before.kss")));
    QCOMPARE(ui_->window.windowTitle(),
             QStringLiteral("VORSTA Telemetry Decoder  (no station) - before.kss"));
  }

  void CommandLineLogsAreReadKissFirstInNameOrder() {
    test::WriteKissLog(PathIn("z.kss"), 1, 30);
    test::WriteKissLog(PathIn("Y.KSS"), 2, 10);
    ui_->window.OpenLogs({PathIn("z.kss"), PathIn("Y.KSS")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(dialogs_shown_, 0);
    QCOMPARE(ui_->session.store.RecordCount(), 3);
    QCOMPARE(ui_->session.store.Record(1).value[1], 10.0);
    QCOMPARE(ui_->session.store.Record(3).value[1], 30.0);
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), PathIn("z.kss"));
  }

  // Logs are known by what they hold, whatever their names say.
  void DroppedLogsAreRecognisedByTheirContent() {
    test::WriteKissLog(PathIn("kiss log.txt"), 4);
    QVERIFY(QFile::copy(QString::fromLatin1(kSampleServerLog), PathIn("server.dat")));
    Drop({PathIn("server.dat"), PathIn("kiss log.txt")});
    QCOMPARE(ui_->session.store.RecordCount(), 4 + 60);
    QCOMPARE(ui_->session.store.Record(1).value[1], 1.0);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#1 / 64"));
    QCOMPARE(ui_->window.Loads().ServerLogPaths().size(), size_t{1});
  }

  // A file that is no log and no continuum file is refused: the records on display stay, and no
  // byte of the file changes, dropped or named on the command line.
  void OtherFilesAreRefusedAndLeftAsTheyWere() {
    test::WriteKissLog(PathIn("pass.kss"), 6);
    ui_->window.OpenLogs({PathIn("pass.kss")});
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(3);
    // A JPEG's start, with line ends of every kind among its bytes.
    static const char kJpegStart[] =
        "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\n\r\n\r\r\n";
    QByteArray picture(kJpegStart, sizeof kJpegStart - 1);
    for (int i = 0; i < 1200; ++i) picture.append(static_cast<char>((i * 37) % 251));
    const QByteArray notes("Pass notes\nAOS 13:19 LOS 13:31\r\nweather: rain\rno beacons lost\n");
    const QList<QPair<QString, QByteArray>> files = {{PathIn("photo.jpg"), picture},
                                                     {PathIn("notes.txt"), notes}};
    for (const auto& [path, bytes] : files) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    Drop({PathIn("photo.jpg"), PathIn("notes.txt")});
    ui_->window.OpenLogs({PathIn("notes.txt")});
    QVERIFY(ui_->WaitIdle());
    for (const auto& [path, bytes] : files) QCOMPARE(test::ReadBytes(path), bytes);
    QVERIFY2(ui_->Status().contains(QStringLiteral("notes.txt is no KISS log, server log or continuum file")),
             qPrintable(ui_->Status()));
    QCOMPARE(ui_->session.store.RecordCount(), 6);
    QCOMPARE(ui_->PositionText(), QStringLiteral("#3 / 6"));
    QCOMPARE(ui_->ValueText(1), QStringLiteral("3"));
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), PathIn("pass.kss"));
  }

  // Each file starts without the time and satellite position of the file read before it, within a
  // load and from one load to the next.
  void NoFileShowsAnotherFilesTimeOrPosition() {
    test::WriteFile(PathIn("unstamped.kss"), UnstampedKissLog(5));
    ui_->window.OpenLogs({QString::fromLatin1(kSamplePass)});
    QVERIFY(ui_->WaitIdle());
    QVERIFY(!ui_->session.store.Record(60).time_text.empty());
    QVERIFY(ui_->session.store.Record(60).value[114] != 0);  // the pass's azimuth
    ui_->window.OpenLogs({PathIn("unstamped.kss")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(ui_->session.store.RecordCount(), 5);
    for (int n = 1; n <= 5; ++n) QCOMPARE(ui_->session.store.Record(n).time_text, std::string());
    QCOMPARE(ui_->HistoryChart()->RowLabels(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // In one load: "sample pass.kss" is read before "unstamped.kss".
    QVERIFY(QFile::copy(QString::fromLatin1(kSamplePass), PathIn("sample pass.kss")));
    ui_->window.OpenLogs({PathIn("unstamped.kss"), PathIn("sample pass.kss")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(ui_->session.store.RecordCount(), 65);
    for (int n = 61; n <= 65; ++n) QCOMPARE(ui_->session.store.Record(n).time_text, std::string());

    // A server log after a KISS log: its beacons before any position of its own are at position 0.
    Choose({QString::fromLatin1(kSampleServerLog)});
    ui_->window.OpenLogs({QString::fromLatin1(kSamplePass)});
    QVERIFY(ui_->WaitIdle());
    ui_->window.Loads().OpenServerLog();
    QVERIFY(ui_->WaitIdle());
    for (int channel : {114, 115, 116}) QCOMPARE(ui_->session.store.Record(1).value[channel], 0.0);
    QCOMPARE(ui_->ValueText(114), QStringLiteral("0"));
  }

  // The window answers while logs are read; an open command given then is refused, not nested.
  void NoLoadStartsInsideAnother() {
    test::WriteKissLog(PathIn("first.kss"), 20);
    test::WriteKissLog(PathIn("second.kss"), 20);
    Choose({PathIn("first.kss"), PathIn("second.kss")});
    bool was_loading = false;
    QString refusal;
    QTimer::singleShot(0, this, [&] {
      was_loading = ui_->window.IsLoading();
      ui_->window.Loads().OpenKissFile();
      ui_->window.OpenLogs({PathIn("first.kss")});
      refusal = ui_->Status();
    });
    ui_->window.Loads().OpenKissFile();
    QVERIFY(ui_->WaitIdle());
    QVERIFY(was_loading);
    QCOMPARE(dialogs_shown_, 1);
    QVERIFY(refusal.contains(QStringLiteral("still being read")));
    QCOMPARE(ui_->session.store.RecordCount(), 40);
    QVERIFY(!ui_->window.IsLoading());
  }

  // Escape, or the Cancel button beside the progress bar, stops a load that reads /dev/zero for ever;
  // the records shown before the load are shown again, also when a first log of it was shown already.
  void ACancelledLoadLeavesTheRecordsShownBefore_data() {
    QTest::addColumn<bool>("after_a_first_log");
    QTest::addColumn<bool>("by_escape");
    QTest::newRow("Escape while /dev/zero is read") << false << true;
    QTest::newRow("Cancel button after a first log was shown") << true << false;
  }
  void ACancelledLoadLeavesTheRecordsShownBefore() {
    QFETCH(bool, after_a_first_log);
    QFETCH(bool, by_escape);
    ui_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->window));
    test::WriteKissLog(PathIn("before.kss"), 6);
    ui_->window.OpenLogs({PathIn("before.kss")});
    QVERIFY(ui_->WaitIdle());
    ui_->Navigator()->setValue(3);
    const QString title = ui_->window.windowTitle();

    // KISS logs are read in name order: a.kss, then z.kss, which never ends (a device, named on the
    // command line, goes by its name).
    QFile::remove(PathIn("z.kss"));
    std::error_code linked;
    std::filesystem::create_symlink("/dev/zero", PathIn("z.kss").toStdString(), linked);
    QVERIFY2(!linked, linked.message().c_str());
    test::WriteKissLog(PathIn("a.kss"), 4, 100);
    ui_->window.OpenLogs(after_a_first_log ? QStringList{PathIn("z.kss"), PathIn("a.kss")}
                                           : QStringList{PathIn("z.kss")});
    QVERIFY(ui_->window.IsLoading());
    if (after_a_first_log) QTRY_COMPARE(ui_->PositionText(), QStringLiteral("#1 / 4"));
    QTRY_VERIFY(ui_->window.Bottom().CancelButton()->isVisible());
    QVERIFY(ui_->window.Bottom().Progress()->isVisible());
    if (by_escape) {
      QTest::keyClick(ui_->Selector(26), Qt::Key_Escape);
    } else {
      QTest::mouseClick(ui_->window.Bottom().CancelButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(!ui_->window.IsLoading());

    QCOMPARE(ui_->session.store.RecordCount(), 6);
    QCOMPARE(ui_->session.store.Record(3).value[1], 3.0);
    QCOMPARE(ui_->PositionText(), after_a_first_log ? QStringLiteral("#1 / 6") : QStringLiteral("#3 / 6"));
    QCOMPARE(ui_->ValueText(1), after_a_first_log ? QStringLiteral("1") : QStringLiteral("3"));
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), PathIn("before.kss"));
    QCOMPARE(ui_->window.windowTitle(), title);
    QVERIFY2(ui_->Status().startsWith(QStringLiteral("load cancelled")), qPrintable(ui_->Status()));
    QVERIFY(!ui_->window.Bottom().Progress()->isVisible());
    QVERIFY(!ui_->window.Bottom().CancelButton()->isVisible());
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::OpenCommandsTest)
#include "open_commands_test.moc"
