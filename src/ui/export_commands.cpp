#include "export/export_status.h"
#include "export/exports.h"
#include "ui/main_window.h"

namespace vorsta {

void MainWindow::WriteExport(ExportRequest request) {
  request.log_path = current_log_path_;
  request.style = TextStyle();
  for (const WriteResult& result : WriteExports(session_.store, request)) {
    SetStatus(QString::fromStdString(WriteStatusText(result)));
  }
}

void MainWindow::WriteCsvFile() {
  if (RefuseWhileLoading()) return;
  ExportRequest request;
  request.all_channels_csv = true;
  WriteExport(std::move(request));
}

bool MainWindow::RefuseWithoutInputFile() {
  if (!current_log_path_.empty()) return false;
  SetStatus(QString::fromUtf8(kNoInputFileText.data(), static_cast<qsizetype>(kNoInputFileText.size())));
  return true;
}

void MainWindow::WriteTlmFile() {
  if (RefuseWhileLoading() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  request.tlm_record = shown_record_;
  WriteExport(std::move(request));
}

void MainWindow::WriteMagFile() {
  if (RefuseWhileLoading() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  request.magnetometer_files = true;
  WriteExport(std::move(request));
}

}  // namespace vorsta
