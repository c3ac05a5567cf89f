// The files the window writes from what it shows: "Write CSV File" (all_vorsta.csv), "Write TLM File" (the
// report of the record on display) and "Write Mag File" (the magnetometer files), named after the current
// log, and the picture of the window ("S", vorsta_NAME.bmp in the screenshot folder, then the image
// converter started on it). The status line says what was written, or why not.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "decode/record_store.h"
#include "export/exports.h"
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

  // Where pictures go (a folder prefix: ends with the separator); the image converter started on each
  // picture ("nconvert" found on the search path by default).
  void SetImagePath(const QString& image_path) { image_path_ = image_path; }
  const QString& ImagePath() const { return image_path_; }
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
  QString image_path_;
  QString converter_program_ = QStringLiteral("nconvert");
};

}  // namespace vorsta
