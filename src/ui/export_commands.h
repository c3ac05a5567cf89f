// The files the window writes from what it shows: "Write CSV File" (all_vorsta.csv), "Write TLM File" (the
// report of the record on display) and "Write Mag File" (the magnetometer files), named after the current
// log, all in the output folder, and the picture of the window ("S", vorsta_NAME.png in the screenshot
// folder; or a BMP with the image converter started on it). The status line names the folder and every
// file written, or the file that was not written and why.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "decode/record_store.h"
#include "export/exports.h"
#include "export/screenshot_name.h"
#include "export/value_text.h"

class QWidget;

namespace vorsta {

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // What the commands ask for when they run: the log the files are named after, the record on display,
  // whether a load forbids them now (having said why), and the widget the picture shows.
  struct Sources {
    std::function<std::string()> log_path;
    std::function<int()> shown_record;
    std::function<bool()> refuse;
    QWidget* picture_area = nullptr;
  };

  // The store and the text style must outlive this.
  ExportCommands(const RecordStore& store, const ValueTextStyle& style, Sources sources, QObject* parent);

  QAction* WriteCsvAction() const { return write_csv_; }  // WriteCSVFile
  QAction* WriteTlmAction() const { return write_tlm_; }  // WriteTLMFile
  QAction* WriteMagAction() const { return write_mag_; }  // MnuWriteMagFile

  // Where the exports go, and the pictures unless a screenshot folder is set: the documents folder by
  // default, created when missing.
  void SetOutputFolder(const QString& folder) { output_folder_ = folder; }
  const QString& OutputFolder() const { return output_folder_; }
  // Where pictures go (a folder prefix: ends with the separator); empty: the output folder.
  void SetImagePath(const QString& image_path) { image_path_ = image_path; }
  const QString& ImagePath() const { return image_path_; }
  // PNG by default; a BMP has the image converter started on it ("nconvert" found on the search path
  // by default).
  void SetScreenshotFormat(ScreenshotFormat format) { screenshot_format_ = format; }
  ScreenshotFormat PictureFormat() const { return screenshot_format_; }
  void SetConverterProgram(const QString& program) { converter_program_ = program; }

  void WriteCsvFile();
  void WriteTlmFile();
  void WriteMagFile();
  void SaveWindowScreenshot();

 signals:
  void Status(const QString& text);

 private:
  // The files of one export command, named after the current log, in the window's text style.
  void Write(ExportRequest request);
  // "no input file" when no log has been opened.
  bool RefuseWithoutInputFile();

  const RecordStore& store_;
  const ValueTextStyle& style_;
  Sources sources_;
  QAction* write_csv_ = nullptr;
  QAction* write_tlm_ = nullptr;
  QAction* write_mag_ = nullptr;
  QString output_folder_;
  QString image_path_;
  ScreenshotFormat screenshot_format_ = ScreenshotFormat::kPng;
  QString converter_program_ = QStringLiteral("nconvert");
};

}  // namespace vorsta
