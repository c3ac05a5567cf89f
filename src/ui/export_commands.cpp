/*
 * Runs the three export actions and the window picture, reporting each outcome through the Status
 * signal. Each export first asks Sources.refuse; the TLM and magnetometer exports also need an
 * open log. Write fills the parts every request shares (the output folder, the full path of the
 * all-channels CSV, the log path and its place among the inputs, and the text style) and hands the
 * request to WriteExports. The picture goes to the image path, or to the output folder when none
 * is set.
 */
#include "ui/export_commands.h"

#include <QDir>
#include <utility>

#include "export/export_status.h"
#include "ui/local_path.h"
#include "ui/output_folder.h"
#include "ui/window_screenshot.h"

namespace vorsta {

namespace {

// The action is owned by the given object and carries the name given as its object name.
QAction* Action(QObject* owner, const char* name, const QString& caption) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The output folder starts at DefaultOutputFolder until SetOutputFolder changes it.
ExportCommands::ExportCommands(const RecordStore& store, const ValueTextStyle& style, Sources sources,
                               QObject* parent)
    : QObject(parent),
      store_(store),
      style_(style),
      sources_(std::move(sources)),
      output_folder_(DefaultOutputFolder()) {
  write_csv_ = Action(this, "WriteCSVFile", tr("Write &CSV File"));
  write_tlm_ = Action(this, "WriteTLMFile", tr("Write &TLM File"));
  write_mag_ = Action(this, "MnuWriteMagFile", tr("Write &Mag File"));
  connect(write_csv_, &QAction::triggered, this, &ExportCommands::WriteCsvFile);
  connect(write_tlm_, &QAction::triggered, this, &ExportCommands::WriteTlmFile);
  connect(write_mag_, &QAction::triggered, this, &ExportCommands::WriteMagFile);
}

void ExportCommands::Write(ExportRequest request) {
  // The name carried in all_channels_csv_path is resolved inside the chosen folder.
  const QString folder = OutputFolderForWriting(output_folder_);
  request.output_folder = LocalPath(folder);
  request.all_channels_csv_path =
      LocalPath(QDir(folder).filePath(QString::fromStdString(request.all_channels_csv_path)));
  request.log_path = sources_.log_path();
  // The log on display is never overwritten by a file written from it.
  if (!request.log_path.empty()) request.inputs.push_back(request.log_path);
  // The window's present style is copied into the request at the moment of writing.
  request.style = style_;
  // The written-files text is converted from the local encoding for the status line.
  emit Status(FromLocal(WrittenFilesText(WriteExports(store_, request))));
}

bool ExportCommands::RefuseWithoutInputFile() {
  if (!sources_.log_path().empty()) return false;
  // The text is built from the view's data and size, so it does not rely on a terminator.
  emit Status(QString::fromUtf8(kNoInputFileText.data(), static_cast<qsizetype>(kNoInputFileText.size())));
  return true;
}

void ExportCommands::WriteCsvFile() {
  // The all-channels CSV needs no open log, only that no load forbids it.
  if (sources_.refuse()) return;
  ExportRequest request;
  request.all_channels_csv = true;
  Write(std::move(request));
}

void ExportCommands::WriteTlmFile() {
  if (sources_.refuse() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  // The record on display is read when the command runs.
  request.tlm_record = sources_.shown_record();
  Write(std::move(request));
}

void ExportCommands::WriteMagFile() {
  if (sources_.refuse() || RefuseWithoutInputFile()) return;
  ExportRequest request;
  request.magnetometer_files = true;
  Write(std::move(request));
}

void ExportCommands::SaveWindowScreenshot() {
  // Without a picture area the command does nothing and reports nothing.
  if (sources_.picture_area == nullptr) return;
  // An image path is a folder prefix, so the output folder gets a trailing separator to match.
  const QString folder =
      image_path_.isEmpty() ? OutputFolderForWriting(output_folder_) + QLatin1Char('/') : image_path_;
  emit Status(SaveWindowPicture(*sources_.picture_area, folder, sources_.log_path(), screenshot_format_,
                                converter_program_));
}

}  // namespace vorsta
