// The controls of the main window Form1, built once from the twips layout. Each carries the name of
// the window description as its Qt object name, given here beside it; a channel row's controls are
// named with the channel index: "Option1_89", "Text1_89", "Label2_89".
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <array>

#include "decode/channel_catalogue.h"

namespace vorsta {

class RowChart;
class OrientationSketch;

struct ChannelRow {
  QRadioButton* selector = nullptr;  // Option1_i, caption = channel name
  QLineEdit* value_box = nullptr;    // Text1_i
  QLabel* unit_label = nullptr;      // Label2_i
};

struct FormControls {
  QTabWidget* tabs = nullptr;                // SSTab1
  QGroupBox* history_frame = nullptr;        // Frame1
  RowChart* history_chart = nullptr;         // MSChart1
  QCheckBox* history_bars = nullptr;         // Check1 "B"
  RowChart* group_chart = nullptr;           // MSChart2
  RowChart* rf_chart = nullptr;              // MSChart3
  QCheckBox* rf_complete_pass = nullptr;     // Check2
  QScrollBar* rf_offset = nullptr;           // HScroll2
  QCheckBox* rf_bars = nullptr;              // Check3 "B"
  QPushButton* screenshot_button = nullptr;  // Command1 "S"
  QLineEdit* status_line = nullptr;          // Text4
  QLineEdit* position_text = nullptr;        // Text2
  QScrollBar* navigator = nullptr;           // HScroll1
  QProgressBar* progress = nullptr;          // ProgressBar1
  QLabel* satellite_time = nullptr;          // Label1
  OrientationSketch* sketch = nullptr;       // Image1
  QAction* open_kiss_file = nullptr;         // MenuFileOpen
  QAction* open_server_log = nullptr;        // MnuOpenServerLog
  QAction* open_continuum_file = nullptr;    // MnuOpenContFile
  QAction* connect_tnc = nullptr;            // MnuConnectTnc
  QAction* disconnect_tnc = nullptr;         // MnuDisconnectTnc
  QAction* exit = nullptr;                   // MenuFileExit
  QAction* write_csv_file = nullptr;         // WriteCSVFile
  QAction* write_tlm_file = nullptr;         // WriteTLMFile
  QAction* write_mag_file = nullptr;         // MnuWriteMagFile
  QAction* info = nullptr;                   // MnuInfo
  std::array<ChannelRow, kChannelCount> rows{};
};

// Fills the window: client area 816 x 732 pixels, menu bar, tabs, frames, channel rows, charts and
// the bottom bar; nothing is connected yet.
FormControls BuildForm(QMainWindow& window);

}  // namespace vorsta
