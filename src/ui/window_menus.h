// The window's menu bar: File, TLM File, Archive and Info, each item an action of the part that owns it
// (the loads, the record navigator, the TNC session, the exports, the archive), with its window name as
// object name, a mnemonic, and the usual shortcuts (Ctrl+O KISS logs, Ctrl+Shift+O server logs, Ctrl+G
// go to a record, Ctrl+Q exit). Exit and Info are the window's own.
#pragma once

#include <QAction>
#include <QMainWindow>

namespace vorsta {

class ArchiveController;
class ExportCommands;
class LoadController;
class RecordNavigator;
class ShareController;
class TncSession;

struct WindowMenus {
  QAction* open_kiss_file = nullptr;       // MenuFileOpen
  QAction* open_server_log = nullptr;      // MnuOpenServerLog
  QAction* open_continuum_file = nullptr;  // MnuOpenContFile
  QAction* clear_rf_data = nullptr;        // MnuClearRfData
  QAction* go_to_record = nullptr;         // MnuGoToRecord
  QAction* connect_tnc = nullptr;          // MnuConnectTnc
  QAction* disconnect_tnc = nullptr;       // MnuDisconnectTnc
  QAction* share_frames = nullptr;         // MnuShareFrames, checkable
  QAction* share_settings = nullptr;       // MnuShareSettings
  QAction* exit = nullptr;                 // MenuFileExit
  QAction* write_csv_file = nullptr;       // WriteCSVFile
  QAction* write_tlm_file = nullptr;       // WriteTLMFile
  QAction* write_mag_file = nullptr;       // MnuWriteMagFile
  QAction* archive_passes = nullptr;       // MnuArchivePasses
  QAction* keep_in_archive = nullptr;      // MnuKeepInArchive, checkable
  QAction* archive_location = nullptr;     // MnuArchiveLocation
  QAction* archive_station = nullptr;      // MnuArchiveStation
  QAction* info = nullptr;                 // MnuInfo
};

// The parts whose actions the menus hold.
struct MenuOwners {
  const LoadController& loads;
  const RecordNavigator& navigator;
  const TncSession& tnc;
  const ExportCommands& exports;
  const ArchiveController& archive;
  const ShareController& share;
};

// Fills the window's menu bar; Exit and Info are made here and left unconnected.
WindowMenus BuildWindowMenus(QMainWindow& window, const MenuOwners& owners);

}  // namespace vorsta
