// "Open Continuum File" on the window, with the file dialog replaced by a stand-in: the merge into
// the continuum store, the RF chart in both modes with its offset, cont.csv and where it goes, and
// what a cancelled dialog or an unreadable file leaves.
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "ingest/civil_time.h"
#include "test_logs.h"
#include "window_under_test.h"

namespace vorsta {

namespace {

// The samples folder comes from the build, joined to the file name by literal concatenation.
const char kSampleContinuum[] = VORSTA_SAMPLES_DIR "/pass_continuum.csv";

// The text is written exactly as given, with no text-mode translation, so the CR, LF and separator
// mix of each test reaches the file unchanged; a failed open returns from this helper only.
void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

}  // namespace

class ContinuumCommandsTest : public QObject {
  Q_OBJECT

 private:
  // The temporary folder lives as long as the test object, so files written in it stay there
  // across test functions.
  QTemporaryDir dir_;
  std::unique_ptr<test::WindowUnderTest> ui_;
  QStringList next_choice_;
  // Each filter handed to the dialog is recorded here, so a test can count the calls and check the
  // text.
  QStringList filters_seen_;

  RowChart* RfChart() const { return ui_->RfChart(); }
  QString Status() const { return ui_->Status(); }
  RfTab& Rf() const { return ui_->window.Rf(); }
  QString PathIn(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QString ContCsv() const { return ui_->OutputPath(QStringLiteral("cont.csv")); }

  void OpenContinuum(const QStringList& chosen) {
    next_choice_ = chosen;
    ui_->Menus().open_continuum_file->trigger();
    QVERIFY(ui_->WaitIdle());
  }
  std::vector<double> RfValues() const { return RfChart()->Series().at(0).values; }

 private slots:
  // Each test gets a new window with its file dialog replaced; the title argument is ignored.
  void init() {
    QVERIFY(dir_.isValid());
    ui_ = std::make_unique<test::WindowUnderTest>();
    filters_seen_.clear();
    ui_->window.Loads().SetFileChooser([this](const QString&, const QString& filter) {
      filters_seen_.append(filter);
      return next_choice_;
    });
    // A cont.csv left over from an earlier test is removed so that it cannot satisfy a check for
    // one written now.
    QFile::remove(ContCsv());
  }
  void cleanup() { ui_.reset(); }

  void SamplePassMergesDrawsAndWritesContCsv() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    QCOMPARE(filters_seen_, QStringList{QStringLiteral("CSV Files (*.csv);;All Files (*)")});
    QCOMPARE(ui_->session.continuum.RowCount(), size_t{601});
    QCOMPARE(Status(), QDir::toNativeSeparators(ContCsv()) + QStringLiteral(" has been written"));
    QCOMPARE(ui_->Channels().currentWidget(), &Rf());
    // The progress bar has to be hidden again once the load is done.
    QVERIFY(!ui_->window.Bottom().Progress()->isVisible());

    // Complete pass: every row, hh:nn labels on every 12th row (601 / 50 = 12.02), series "RF".
    RowChart* chart = RfChart();
    QCOMPARE(chart->RowCount(), 601);
    QCOMPARE(chart->SeriesNames(), QStringList{QStringLiteral("RF")});
    QCOMPARE(QString::fromStdString(chart->RowLabels()[0]), QStringLiteral("13:19"));
    QCOMPARE(chart->LabelSpacing(), std::optional<int>(12));
    QCOMPARE(chart->Style(), ChartStyle::kLines);
    QCOMPARE(chart->PenWidth(), 1.0);
    // The chart's first value is the first level of the sample, the same one that opens cont.csv
    // below.
    QCOMPARE(RfValues()[0], -83.61);

    // cont.csv: the store, row by row, CR LF; the sample's ";" rows are now "," free as well.
    const QByteArray written = test::ReadBytes(ContCsv());
    QVERIFY(written.startsWith("2015-02-25 13:19:55;-83.61\r\n2015-02-25 13:19:56;-84.59\r\n"));
    // One CR LF per row: 601 line ends for 601 rows.
    QCOMPARE(written.count("\r\n"), 601);
    QVERIFY(!written.contains(','));
  }

  void OffsetModeAndChartTypeRedraw() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    // With a +30 dB offset the first level -83.61 is drawn as -83.61 + 30 = -53.61.
    Rf().Offset()->setValue(30);
    QCOMPARE(RfValues()[0], -53.61);
    QCOMPARE(Rf().OffsetValue()->text(), QStringLiteral("offset +30 dB"));
    QVERIFY(!Rf().Offset()->toolTip().isEmpty());

    // Beacon times: one row per record, the level at its reception time, a gap without one.
    ui_->session.store.Reset();
    for (const std::string_view time :
         {"2015-02-25 13:25:10 UTC", "2015-02-25 13:25:11 UTC", "2015-02-25 14:00:00 UTC"}) {
      TelemetryRecord* record = ui_->session.store.Append();
      record->time_text = time;
      // The first 19 characters are the date and time without " UTC", the form the continuum keys
      // use as well.
      record->unix_time = ParseUtcDateTime(time.substr(0, 19));
    }
    // Unchecking "complete pass" switches to beacon times, and the chart is redrawn from the
    // record store.
    Rf().CompletePassBox()->setChecked(false);
    RowChart* chart = RfChart();
    QCOMPARE(chart->RowCount(), 3);
    QCOMPARE(chart->LabelSpacing(), std::optional<int>());
    QCOMPARE(QString::fromStdString(chart->RowLabels()[1]), QStringLiteral("13:25:11"));
    const double at_13_25_10 =
        ui_->session.continuum.Level(*ui_->session.continuum.FindKey("2015-02-25 13:25:10"));
    // The offset set above still applies in this mode.
    QCOMPARE(RfValues()[0], at_13_25_10 + 30);
    QVERIFY(std::isnan(RfValues()[2]));

    Rf().HairlineBox()->setChecked(false);
    QCOMPARE(chart->Style(), ChartStyle::kLines);
    // Without the hairline the chart stays a line chart, only with a thicker pen.
    QVERIFY(chart->PenWidth() > 1);
  }

  void GreaterLevelReplacesAndNewKeysAppend() {
    // The first file mixes "," and ";" separators.
    WriteText(PathIn("first.csv"), "2015-02-25 13:25:10,-85.50\r\n2015-02-25 13:25:11;-90\r\n");
    // The second file has an extra field and a line ended by a lone CR; its first level, -80.25,
    // is greater than -85.50.
    WriteText(PathIn("second.csv"), "2015-02-25 13:25:10;-80.25;extra\r2015-02-25 13:25:12,-70\r\n");
    OpenContinuum({PathIn("first.csv")});
    // Opening the same file twice must not add duplicate rows, as the unchanged cont.csv shows.
    OpenContinuum({PathIn("first.csv")});
    QCOMPARE(test::ReadBytes(ContCsv()),
             QByteArray("2015-02-25 13:25:10;-85.50\r\n2015-02-25 13:25:11;-90\r\n"));
    OpenContinuum({PathIn("second.csv")});
    // The greater level replaced the old one at 13:25:10, 13:25:11 kept -90, the new key 13:25:12
    // was appended, and the extra field is gone.
    QCOMPARE(test::ReadBytes(ContCsv()),
             QByteArray("2015-02-25 13:25:10;-80.25\r\n2015-02-25 13:25:11;-90\r\n"
                        "2015-02-25 13:25:12;-70\r\n"));
    QCOMPARE(RfChart()->RowCount(), 3);
    QCOMPARE(RfChart()->LabelSpacing(), std::optional<int>(1));
  }

  void ContinuumFilesGivenWithLogsMergeAfterTheLoad() {
    // The continuum file is listed first, yet the beacon log still becomes the current log and the
    // CSV is merged into the continuum store.
    ui_->window.OpenLogs(
        {QString::fromLatin1(kSampleContinuum), QString::fromLatin1(VORSTA_SAMPLES_DIR "/pass.kss")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(ui_->session.store.RecordCount(), 60);
    QCOMPARE(ui_->session.continuum.RowCount(), size_t{601});
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()),
             QString::fromLatin1(VORSTA_SAMPLES_DIR "/pass.kss"));
    Rf().CompletePassBox()->setChecked(false);
    // In beacon-times mode each of the 60 records gets a row, and each one finds a level in the
    // sample pass.
    QCOMPARE(RfChart()->RowCount(), 60);
    for (double value : RfValues()) QVERIFY(!std::isnan(value));
  }

  void ServerLogLoadLeavesTheContinuumStore() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    next_choice_ = {QString::fromLatin1(VORSTA_SAMPLES_DIR "/pass_71146.log")};
    ui_->Menus().open_server_log->trigger();
    QVERIFY(ui_->WaitIdle());
    // The server log fills the record store while the continuum store keeps its 601 rows.
    QCOMPARE(ui_->session.store.RecordCount(), 60);
    QCOMPARE(ui_->session.continuum.RowCount(), size_t{601});
  }

  // Exports keep the name of the beacon log: a continuum file, merged or cancelled, never replaces it.
  void ExportsStayNamedAfterTheBeaconLog() {
    const QString log = PathIn("pass.kss");
    // The log is copied into the temporary folder, so the report below is named after pass.kss.
    QVERIFY(QFile::copy(QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss"), log));
    ui_->window.OpenLogs({log});
    QVERIFY(ui_->WaitIdle());
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), log);
    ui_->Menus().write_tlm_file->trigger();
    QCOMPARE(Status(), ui_->OutputPath(QStringLiteral("pass.tlm")) + QStringLiteral(" has been written"));
    QVERIFY(!QFile::exists(QStringLiteral(VORSTA_SAMPLES_DIR "/pass_continuum.tlm")));

    // A cancelled dialog must leave the current log, the store, the chart and the hidden progress
    // bar as they were.
    OpenContinuum({});
    QCOMPARE(QString::fromStdString(ui_->window.Loads().CurrentLogPath()), log);
    QCOMPARE(ui_->session.continuum.RowCount(), size_t{601});
    QCOMPARE(RfChart()->RowCount(), 601);
    QVERIFY(!ui_->window.Bottom().Progress()->isVisible());
    // The report is removed and written again, so the second status line shows that the name is
    // still pass.tlm after the cancel.
    QFile::remove(PathIn("pass.tlm"));
    ui_->Menus().write_tlm_file->trigger();
    QCOMPARE(Status(), ui_->OutputPath(QStringLiteral("pass.tlm")) + QStringLiteral(" has been written"));
  }

  // In the beacon-times mode the RF chart follows each new load.
  void ANewLoadRedrawsTheBeaconTimes() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    Rf().CompletePassBox()->setChecked(false);
    // Only continuum data has been loaded so far, so the record store is empty and in this mode
    // the chart has no rows.
    QCOMPARE(RfChart()->RowCount(), 0);
    ui_->window.OpenLogs({QStringLiteral(VORSTA_SAMPLES_DIR "/pass.kss")});
    QVERIFY(ui_->WaitIdle());
    QCOMPARE(RfChart()->RowCount(), 60);
    for (double value : RfValues()) QVERIFY(!std::isnan(value));
    test::WriteKissLog(PathIn("other.kss"), 4);
    ui_->window.OpenLogs({PathIn("other.kss")});
    QVERIFY(ui_->WaitIdle());
    // A four-record log replaces the earlier one, and the chart follows it without any further
    // command.
    QCOMPARE(RfChart()->RowCount(), 4);
  }

  void ClearRfDataEmptiesTheStoreAndTheChart() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    QCOMPARE(RfChart()->RowCount(), 601);
    ui_->Menus().clear_rf_data->trigger();
    QVERIFY(ui_->session.continuum.IsEmpty());
    QCOMPARE(RfChart()->RowCount(), 0);
    WriteText(PathIn("second.csv"), "2015-02-25 13:25:10;-80.25\r\n");
    OpenContinuum({PathIn("second.csv")});
    // After clearing, cont.csv holds only the new file's row; none of the 601 earlier rows come
    // back.
    QCOMPARE(test::ReadBytes(ContCsv()), QByteArray("2015-02-25 13:25:10;-80.25\r\n"));
  }

  void UnreadableFileIsReportedAndTheStoreKept() {
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    // cont.csv is removed first, so its absence afterwards shows that the failed load wrote
    // nothing.
    QFile::remove(ContCsv());
    OpenContinuum({PathIn("missing.csv")});
    QVERIFY2(Status().contains(QStringLiteral("missing.csv")), qPrintable(Status()));
    QCOMPARE(ui_->session.continuum.RowCount(), size_t{601});
    QVERIFY(!QFile::exists(ContCsv()));
  }

  // A documents folder that does not exist yet is made for cont.csv.
  void MissingOutputFolderIsCreated() {
    // Two folder levels that do not exist yet.
    const QString folder = dir_.filePath(QStringLiteral("Documents/new"));
    ui_->window.SetOutputFolder(folder);
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    const QString written = folder + QStringLiteral("/cont.csv");
    QVERIFY(QFile::exists(written));
    QCOMPARE(Status(), QDir::toNativeSeparators(written) + QStringLiteral(" has been written"));
  }

  void ContCsvThatCannotBeWrittenIsReported() {
    // No folder can be made below a file.
    WriteText(PathIn("a file"), "x");
    // The output folder would have to be made below a plain file.
    ui_->window.SetOutputFolder(PathIn("a file/folder"));
    OpenContinuum({QString::fromLatin1(kSampleContinuum)});
    QVERIFY2(!Status().contains(QStringLiteral("has been written")), qPrintable(Status()));
    QVERIFY2(Status().contains(QStringLiteral("cont.csv")), qPrintable(Status()));
    // The chart is still drawn even though cont.csv could not be written.
    QCOMPARE(RfChart()->RowCount(), 601);
  }
};

}  // namespace vorsta

QTEST_MAIN(vorsta::ContinuumCommandsTest)
#include "continuum_commands_test.moc"
