// The main window Form1: the 125 channel rows with the record on display, the record navigator, the
// history and magnetometer group charts, the open and export commands of the menu bar. It works
// on the session it is given; every control carries its object name (see form_controls.h).
#pragma once

#include <QMainWindow>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "decode/log_load.h"
#include "decode/session.h"
#include "export/chart_data.h"
#include "ui/file_chooser.h"
#include "ui/form_controls.h"
#include "ui/regional_text.h"

namespace vorsta {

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

  // Menu commands.
  void OpenKissFile();
  void OpenServerLog();
  // Not yet: merging a continuum file and drawing the RF chart.
  void OpenContinuumFile();
  // Logs named on the command line or dropped onto the window: KISS logs (".kss") sorted as
  // "Open Kiss File" sorts them, then server logs in the order given, in one load.
  void OpenLogs(const QStringList& paths);
  void WriteCsvFile();
  void WriteTlmFile();
  void WriteMagFile();
  // Not yet: saving the window as a picture in the screenshot folder.
  void SaveWindowScreenshot();
  void Exit();

  // Start-up settings.
  void SetScreenshotButtonVisible(bool visible);
  void SetImagePath(const QString& image_path) { image_path_ = image_path; }
  const QString& ImagePath() const { return image_path_; }
  void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }

  int SelectedChannel() const { return selected_channel_; }
  const std::string& CurrentLogPath() const { return current_log_path_; }
  const std::vector<std::string>& KissLogPaths() const { return kiss_log_paths_; }
  const std::vector<std::string>& ServerLogPaths() const { return server_log_paths_; }
  bool IsLoading() const { return loading_; }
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
  void ClearValueBoxes(int first, int last);
  void ShowValueBoxColour(int channel, const QColor& colour);
  ValueTextStyle TextStyle() const;
  bool RefuseWhileLoading();
  void RunLoad(const std::vector<LogFile>& files);

  Session& session_;
  FormControls form_;
  RegionalDateFormatter date_formatter_;
  char decimal_separator_ = '.';
  FileChooser file_chooser_;
  // The checked selector shows the chart's channel from the start.
  int selected_channel_ = kStartChannel;
  int yellow_channel_ = -1;
  std::string current_log_path_;
  std::vector<std::string> kiss_log_paths_;    // List2, sorted
  std::vector<std::string> server_log_paths_;  // List3, in the order chosen
  bool loading_ = false;
  bool centred_ = false;
  QString image_path_;
  QRect screenshot_area_;
};

}  // namespace vorsta
