/*
 * Opens a continuum log, merges it into the session's continuum data, redraws the RF level chart
 * and writes cont.csv into the output folder. OpenContinuumFile shows the progress bar while the
 * file is chosen and hands the first chosen file to MergeContinuumFile; a cancel clears the
 * current log path and the status. When the merge reports an error, the status shows it and
 * nothing is plotted or written. PlotRfChart reads the complete-pass box, the offset scroll bar
 * and "B" anew each time it draws.
 */
#include <QDir>
#include <algorithm>
#include <limits>

#include "export/continuum_csv.h"
#include "export/export_status.h"
#include "chart/rf_chart_data.h"
#include "export/value_text.h"
#include "ui/local_path.h"
#include "ui/main_window.h"
#include "ui/row_chart.h"

namespace vorsta {

namespace {

const char kContinuumFilter[] = "CSV Files (*.csv);;All Files (*)";
inline const QColor kRfColour(178, 34, 34);

// The RF level is always drawn as a line: "B" only switches between a hairline and a thick pen, the
// pen widths of the history chart's bars and lines, in pixels.
constexpr double kHairlineWidth = 1;
constexpr double kThickLineWidth = 2.5;

// What a merge that was read in full reports besides cont.csv: lines the store could not take.
std::string SkippedLinesText(const ContinuumMergeSummary& summary) {
  // With one skipped line the noun is singular; for several, the count and the first skipped line
  // are both named.
  const int64_t skipped = summary.LinesSkipped();
  if (skipped == 0) return {};
  return "; " + FormatWhole(static_cast<double>(skipped)) + (skipped == 1 ? " line" : " lines") +
         " without a level skipped, the first at line " +
         FormatWhole(static_cast<double>(summary.first_skipped_line));
}

}  // namespace

void MainWindow::OpenContinuumFile() {
  // While a load runs nothing changes here.
  if (RefuseWhileLoading()) return;
  QProgressBar& progress = *form_.progress;
  // A range of 0 to 1 at 0 shows an empty bar while the dialog is open.
  progress.setRange(0, 1);
  progress.setValue(0);
  progress.show();
  const QStringList chosen =
      file_chooser_(QStringLiteral("Open Continuum File"), QString::fromLatin1(kContinuumFilter));
  // A cancel forgets the current log path and clears the status line.
  if (chosen.isEmpty()) {
    current_log_path_.clear();
    SetStatus(QString());
    progress.hide();
    return;
  }
  // One continuum file at a time, as the command names it.
  MergeContinuumFile(chosen.front());
}

void MainWindow::MergeContinuumFile(const QString& path) {
  QProgressBar& progress = *form_.progress;
  current_log_path_ = LocalPath(path);
  SetStatus(QDir::toNativeSeparators(path));

  // The vorsta:: qualifier calls the free merge function, not this member of the same name.
  const ContinuumMergeSummary summary = vorsta::MergeContinuumFile(current_log_path_, session_.continuum);
  // The read count is clamped to int for the progress bar, and a range of at least 1 keeps the bar
  // from having an empty range when no line was read.
  const int lines = static_cast<int>(std::min<int64_t>(summary.lines_read, std::numeric_limits<int>::max()));
  progress.setRange(0, std::max(lines, 1));
  progress.setValue(lines);
  // The bar is hidden as soon as it is filled: it is seen only between choosing and merging.
  progress.hide();
  // The error replaces the path in the status line; the chart and cont.csv are left as they were.
  if (!summary.error.empty()) {
    SetStatus(QString::fromStdString(summary.error));
    return;
  }

  PlotRfChart();

  const QString folder = WritableOutputFolder(output_folders_);
  const WriteResult written = WriteContinuumCsv(
      session_.continuum, LocalPath(QDir(folder).filePath(QString::fromLatin1(kContinuumCsvName))));
  std::string status = WriteStatusText(written);
  // The skipped-line note follows only a successful write; a failed write's text stands alone.
  if (written.ok) status += SkippedLinesText(summary);
  SetStatus(QString::fromStdString(status));
}

void MainWindow::PlotRfChart() {
  // Here "B" checked means the hairline pen, not bars: the RF chart is always lines.
  const bool hairline = form_.rf_bars->isChecked();
  const RfChartMode mode =
      form_.rf_complete_pass->isChecked() ? RfChartMode::kCompletePass : RfChartMode::kBeaconTimes;
  RfChartData rows = BuildRfChartData(session_.continuum, session_.store, mode, form_.rf_offset->value());
  RowChart& chart = *form_.rf_chart;
  // The label spacing comes from the data unconditionally, unlike the history chart's.
  chart.SetLabelSpacing(rows.label_spacing);
  chart.SetLegendVisible(false);
  const char separator = decimal_separator_;
  // The decimal separator is captured at plot time, so a later change shows only after the next
  // plot.
  chart.SetValueText([separator](int, double value) {
    return QString::fromStdString(FormatGeneralNumber(value, separator));
  });
  std::vector<ChartSeries> series(1);
  series[0].name = QString::fromLatin1(kRfSeriesName);
  series[0].colour = kRfColour;
  series[0].values = std::move(rows.values);
  chart.SetRows(std::move(rows.labels), std::move(series), ChartStyle::kLines,
                hairline ? kHairlineWidth : kThickLineWidth);
}

}  // namespace vorsta
