// The main window Form1: the 125 channel rows with the record on display, the record navigator, the
// history and magnetometer group charts, the open and export commands of the menu bar. It works
// on the session it is given; every control carries its object name (see form_controls.h).
#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "decode/log_load.h"
#include "decode/session.h"
#include "export/exports.h"
#include "live/retry_delay.h"
#include "ui/file_chooser.h"
#include "ui/form_controls.h"
#include "ui/output_folder.h"
#include "ui/regional_text.h"
#include "ui/tnc_connect_dialog.h"

namespace vorsta {

class TncConnection;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kStartChannel = 89;  // "Y- internal Temp", selected after every load

  explicit MainWindow(Session& session, QWidget* parent = nullptr);

  // Record view and charts.
  void InitChannelCatalogue();
  // Record n into the value boxes and the satellite time; boxes stay empty for a slot that holds
  // no valid record (n outside 1..RecordCount).
  void ShowRecord(int n);
  void SelectChannel(int channel);
  void PlotChannelHistory(int channel);
  void PlotGroupChart(MagnetometerGroup group);
  // After each log file: navigator, record 1, selection of channel 89.
  void RefreshAfterLoad();
  // The RF chart from the continuum store: the complete pass or the beacon times, lifted by the
  // offset. Redrawn by the continuum command and the three RF controls only, not by a load.
  void PlotRfChart();

  // Menu commands.
  void OpenKissFile();
  void OpenServerLog();
  // Merges a chosen continuum file into the continuum store, draws the RF chart, writes cont.csv.
  void OpenContinuumFile();
  // Logs named on the command line or dropped onto the window: KISS logs (".kss") sorted as
  // "Open Kiss File" sorts them, then server logs in the order given, in one load; continuum files
  // (".csv") are merged after it, in the order given.
  void OpenLogs(const QStringList& paths);
  void WriteCsvFile();
  void WriteTlmFile();
  void WriteMagFile();
  // The client area as a BMP picture named after the log, then the image converter started on it.
  void SaveWindowScreenshot();
  // Live decoding from a TNC over KISS TCP: a new load that grows as beacons arrive, every byte
  // recorded to a KISS log, a dropped connection tried again until DisconnectTnc().
  void ConnectToTnc();
  // Ends the live session; its records stay and its log becomes CurrentLogPath.
  void DisconnectTnc();
  void Exit();

  // Start-up settings.
  void SetScreenshotButtonVisible(bool visible);
  void SetImagePath(const QString& image_path) { image_path_ = image_path; }
  const QString& ImagePath() const { return image_path_; }
  void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }
  void SetTncConnectChooser(TncConnectChooser chooser) { tnc_connect_chooser_ = std::move(chooser); }
  // The waits before a lost TNC is tried again, for the sessions started from now on.
  void SetTncRetryDelays(const RetryDelays& delays) { tnc_retry_delays_ = delays; }
  // Where cont.csv goes; the program's folder and the application data folder by default.
  void SetOutputFolders(OutputFolders folders) { output_folders_ = std::move(folders); }
  // The image converter started on each picture; "nconvert" found on the search path by default.
  void SetConverterProgram(const QString& program) { converter_program_ = program; }

  int SelectedChannel() const { return selected_channel_; }
  const std::string& CurrentLogPath() const { return current_log_path_; }
  const std::vector<std::string>& KissLogPaths() const { return kiss_log_paths_; }
  const std::vector<std::string>& ServerLogPaths() const { return server_log_paths_; }
  // Logs are being read, or a TNC session runs (it is a load until Disconnect).
  bool IsLoading() const { return loading_; }
  bool IsConnectedToTnc() const { return tnc_ != nullptr; }
  // The client area, kept in step by the resize handling for the window screenshot.
  QRect ScreenshotArea() const { return screenshot_area_; }
  const FormControls& Controls() const { return form_; }

 signals:
  void AboutRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class LoadProgress;

  void ConnectControls();
  void OnNavigatorChanged(int position);
  void SetPositionText(int position);
  void SetStatus(const QString& text);
  // The files of one export command, named after the current log, in the window's text style.
  void WriteExport(ExportRequest request);
  // "no input file" in the status line when no log has been opened.
  bool RefuseWithoutInputFile();
  void ClearValueBoxes(int first, int last);
  void ShowValueBoxColour(int channel, const QColor& colour);
  ValueTextStyle TextStyle() const;
  bool RefuseWhileLoading();
  void RunLoad(const std::vector<LogFile>& files);
  void LoadLogList(std::vector<std::string> kiss, std::vector<std::string> server_logs);
  // Merges one continuum file, draws the RF chart and writes cont.csv; the status line says how it went.
  void MergeContinuumFile(const QString& path);
  void ConnectLiveControls();
  void OnTncRecordsAdded();
  void RedrawLiveCharts();
  void ShowTncStatus();

  Session& session_;
  FormControls form_;
  RegionalDateFormatter date_formatter_;
  char decimal_separator_ = '.';
  FileChooser file_chooser_;
  // The checked selector shows the chart's channel from the start.
  int selected_channel_ = kStartChannel;
  int yellow_channel_ = -1;
  int shown_record_ = 0;  // the record in the value boxes; 0 while they are empty
  std::string current_log_path_;
  std::vector<std::string> kiss_log_paths_;    // List2, sorted
  std::vector<std::string> server_log_paths_;  // List3, in the order chosen
  bool loading_ = false;
  bool centred_ = false;
  QString image_path_;
  OutputFolders output_folders_ = DefaultOutputFolders();
  QString converter_program_ = QStringLiteral("nconvert");
  QRect screenshot_area_;
  TncConnection* tnc_ = nullptr;  // a child of the window while a TNC session runs
  TncConnectChooser tnc_connect_chooser_ = TncConnectDialogChooser(this);
  RetryDelays tnc_retry_delays_;
  QTimer live_redraw_timer_;
  int live_shown_count_ = 0;  // RecordCount when the navigator was last brought up to date
};

}  // namespace vorsta
