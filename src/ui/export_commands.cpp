#include "export/channel_csv.h"
#include "export/export_status.h"
#include "export/magnetometer_files.h"
#include "export/output_naming.h"
#include "export/tlm_report.h"
#include "ui/main_window.h"

namespace vorsta {

void MainWindow::WriteCsvFile() {
  if (RefuseWhileLoading()) return;
  const WriteResult result = WriteAllChannelsCsv(session_.store, kAllChannelsCsvName, decimal_separator_);
  SetStatus(QString::fromStdString(WriteStatusText(result)));
}

void MainWindow::WriteTlmFile() {
  if (RefuseWhileLoading()) return;
  if (current_log_path_.empty()) {
    SetStatus(QString::fromUtf8(kNoInputFileText.data(), static_cast<qsizetype>(kNoInputFileText.size())));
    return;
  }
  // The report holds the texts exactly as the window shows them.
  TlmReportInput input;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    input.value_texts[static_cast<size_t>(channel)] =
        form_.rows[static_cast<size_t>(channel)].value_box->text().toStdString();
  }
  input.satellite_time = form_.satellite_time->text().toStdString();
  const WriteResult result = WriteTlmReport(input, TlmReportPath(current_log_path_));
  SetStatus(QString::fromStdString(WriteStatusText(result)));
}

void MainWindow::WriteMagFile() {
  if (RefuseWhileLoading()) return;
  if (current_log_path_.empty()) {
    SetStatus(QString::fromUtf8(kNoInputFileText.data(), static_cast<qsizetype>(kNoInputFileText.size())));
    return;
  }
  const WriteResult result =
      WriteMagnetometerFiles(session_.store, LogBaseName(current_log_path_), decimal_separator_);
  SetStatus(QString::fromStdString(WriteStatusText(result)));
}

}  // namespace vorsta
