// The main window Form1: it composes the channel panel with its navigator, the history frame, the
// magnetometer group chart, the RF tab, the bottom bar and the TNC session, and routes the menu
// commands (open, export, picture, live decoding) and the record keys to them. It works on the
// session it is given. Resizable: the channel panel keeps its layout and scrolls when the window is
// smaller than it, the history chart takes the room that is left.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "decode/log_load.h"
#include "decode/session.h"
#include "export/exports.h"
#include "ui/archive_choosers.h"
#include "ui/file_chooser.h"
#include "ui/output_folder.h"
#include "ui/regional_text.h"
#include "ui/window_menus.h"

class QSettings;

namespace vorsta {

class ArchiveKeeper;
class BottomBar;
class ChannelPanel;
class GroupChart;
class HistoryPanel;
class RfTab;
class TncSession;
class TrendTab;

// Where the window opens on a screen: at its designed size when that fits the screen's available area
// (the screen less task bars and docks), else at the largest size that fits; centred in that area,
// frame and title bar included, and never beyond its edges. The result is the geometry without the
// frame; frame: the frame's width on each side.
QRect OpeningGeometry(QSize designed, const QMargins& frame, const QRect& available);

// How "Go to record..." asks for a record number in 1..count: a dialog, or a test's stand-in. None:
// the user cancelled.
using RecordNumberChooser = std::function<std::optional<int>(int current, int count)>;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kStartChannel = 89;  // "Y- internal Temp", selected after every load
  // Records one Page Up or Page Down steps over.
  static constexpr int kPageRecords = 10;

  explicit MainWindow(Session& session, QWidget* parent = nullptr);
  ~MainWindow() override;

  void InitChannelCatalogue();
  // Marks and charts the channel: history frame, and the group chart for a magnetometer channel.
  void SelectChannel(int channel);
  // After each log file: navigator at record 1 of the load, channel 89 selected, the group chart
  // and the RF chart of the beacon times redrawn for the records now loaded.
  void RefreshAfterLoad();

  // Menu commands.
  void OpenKissFile();
  void OpenServerLog();
  // Merges a chosen continuum file into the continuum store, draws the RF chart, writes cont.csv.
  void OpenContinuumFile();
  // Empties the continuum store and redraws the RF chart.
  void ClearRfData();
  void GoToRecord();
  // Files named on the command line or dropped onto the window, recognised by their content: KISS
  // logs (in name order) and server logs in one load, continuum files merged after it; any other
  // file is refused with a status text and the records on display stay.
  void OpenLogs(const QStringList& paths);
  void WriteCsvFile();
  void WriteTlmFile();
  void WriteMagFile();
  // The client area as a BMP picture named after the log, then the image converter started on it.
  void SaveWindowScreenshot();
  // Live decoding from a TNC (see TncSession); Disconnect keeps the session's records.
  void ConnectToTnc();
  void DisconnectTnc();
  void Exit();
  // Archive menu: a pass of the archive opened as a load (its exports named pass_YYYYMMDD_hhmm);
  // where the archive is; whether loads and live sessions are kept in it.
  void OpenPass();
  void ChooseArchiveLocation();
  void SetKeepInArchive(bool keep);

  // Start-up settings.
  void SetScreenshotButtonVisible(bool visible);
  void SetImagePath(const QString& image_path) { image_path_ = image_path; }
  const QString& ImagePath() const { return image_path_; }
  void SetFileChooser(FileChooser chooser) { file_chooser_ = std::move(chooser); }
  void SetRecordNumberChooser(RecordNumberChooser chooser) { record_chooser_ = std::move(chooser); }
  // Where cont.csv goes; the program's folder and the application data folder by default.
  void SetOutputFolders(OutputFolders folders) { output_folders_ = std::move(folders); }
  // The image converter started on each picture; "nconvert" found on the search path by default.
  void SetConverterProgram(const QString& program) { converter_program_ = program; }
  void SetArchiveLocationChooser(ArchiveLocationChooser chooser) { location_chooser_ = std::move(chooser); }
  void SetPassChooser(PassChooser chooser) { pass_chooser_ = std::move(chooser); }
  // The archive settings ("Keep in archive", the location) read from and written to this INI file
  // instead of the user's settings; read at once.
  void UseSettingsFile(const QString& path);

  bool KeepsInArchive() const { return keep_in_archive_; }
  // The archive in use: the location setting, else the default location.
  QString ArchiveLocation() const;
  // The open archive, opened on first use; null when it cannot be opened (ArchiveError() says why).
  ArchiveStore* Archive();
  const QString& ArchiveError() const { return archive_error_; }

  int SelectedChannel() const { return selected_channel_; }
  // The last beacon log opened (or recorded by a TNC session): the exports and the picture are named
  // after it. A continuum file never becomes it.
  const std::string& CurrentLogPath() const { return current_log_path_; }
  const std::vector<std::string>& KissLogPaths() const { return kiss_log_paths_; }
  const std::vector<std::string>& ServerLogPaths() const { return server_log_paths_; }
  // Logs are being read, or a TNC session runs (it is a load until Disconnect).
  bool IsLoading() const;
  bool IsConnectedToTnc() const;
  // The client size the window was laid out for, and opens at when the screen has room for it.
  static QSize DesignedClientSize();

  // The window's parts.
  ChannelPanel& Channels() const { return *channels_; }
  HistoryPanel& History() const { return *history_; }
  GroupChart& Group() const { return *group_; }
  RfTab& Rf() const { return *rf_; }
  BottomBar& Bottom() const { return *bottom_; }
  TncSession& Tnc() const { return *tnc_; }
  TrendTab& TrendView() const { return *trend_; }
  const WindowMenus& Menus() const { return menus_; }

 signals:
  void AboutRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class LoadProgress;

  QWidget* BuildClientArea();
  void ConnectParts();
  void PlaceOnScreen();
  // Steps the records for Left/Right/Up/Down, Page Up/Down, Home/End; false for other keys.
  bool StepByKey(int key);
  void SetStatus(const QString& text);
  void UpdateTitle();
  // The files of one export command, named after the current log, in the window's text style.
  void WriteExport(ExportRequest request);
  // "no input file" in the status line when no log has been opened.
  bool RefuseWithoutInputFile();
  bool RefuseWhileLoading();
  void RunLoad(const std::vector<LogFile>& files);
  void LoadLogList(std::vector<std::string> kiss, std::vector<std::string> server_logs);
  // Merges one continuum file, draws the RF chart and writes cont.csv; the status line says how it went.
  void MergeContinuumFile(const QString& path);
  void OnTncRunningChanged(bool running);
  void OnTncLoadStarted();
  void OnTncRecordsAdded();
  void RedrawLiveCharts();
  std::unique_ptr<QSettings> Settings() const;
  void ReadArchiveSettings();
  // A keeper for a new load or live session; null when keeping is off or the archive cannot be opened.
  std::unique_ptr<ArchiveKeeper> StartKeeping();
  // What a load or session kept, or why it kept nothing, for the status line; empty when keeping is off.
  QString KeepingText(const ArchiveKeeper* keeper) const;
  void AppendStatus(const QString& text);
  void KeepLiveSession();

  Session& session_;
  RegionalDateFormatter date_formatter_;
  ValueTextStyle style_;
  WindowMenus menus_;
  ChannelPanel* channels_ = nullptr;
  HistoryPanel* history_ = nullptr;
  GroupChart* group_ = nullptr;
  RfTab* rf_ = nullptr;
  TncSession* tnc_ = nullptr;
  BottomBar* bottom_ = nullptr;
  FileChooser file_chooser_;
  RecordNumberChooser record_chooser_;
  // The checked selector shows the chart's channel from the start.
  int selected_channel_ = kStartChannel;
  std::string current_log_path_;
  std::vector<std::string> kiss_log_paths_;    // List2, sorted
  std::vector<std::string> server_log_paths_;  // List3, in the order chosen
  bool loading_ = false;
  bool placed_ = false;
  QString image_path_;
  OutputFolders output_folders_ = DefaultOutputFolders();
  QString converter_program_ = QStringLiteral("nconvert");
  int live_shown_count_ = 0;  // RecordCount when the navigator was last brought up to date

  ArchiveLocationChooser location_chooser_;
  PassChooser pass_chooser_;
  QString settings_file_;  // empty: the user's settings
  bool keep_in_archive_ = true;
  QString archive_location_;  // empty: the default location
  TrendTab* trend_ = nullptr;
  std::unique_ptr<ArchiveStore> archive_;
  QString archive_opened_at_;
  QString archive_error_;
  std::unique_ptr<ArchiveKeeper> load_keeper_;  // while logs are read
  std::unique_ptr<ArchiveKeeper> live_keeper_;  // of the running or last TNC session
  QTimer live_keep_timer_;
};

}  // namespace vorsta
