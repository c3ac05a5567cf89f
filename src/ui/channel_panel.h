// The channel panel SSTab1: the 125 channel rows on their tabs and frames with the record on display,
// the satellite time, the orientation sketch, and the selected channel; further pages (the charts of the
// window) are added as tabs, the magnetometer group chart on the "Magnetometer" tab. Rows keep the twips
// layout of the window description at the designed size; a wider panel widens its frames and spreads
// their columns. The window scrolls the panel when it has less room than that.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <array>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "limits/load_states.h"
#include "ui/channel_rows.h"

namespace vorsta {

class ColumnSpreader;
class OrientationSketch;

class ChannelPanel : public QTabWidget {
  Q_OBJECT

 public:
  static constexpr int kStartChannel = 89;  // "Y- internal Temp", selected until the user chooses another
  static constexpr int kMagnetometerTab = 3;

  // The store and the text style must outlive the panel.
  ChannelPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent = nullptr);

  // Names into the selectors and units into the unit labels; values and records stay as they are.
  void InitChannelCatalogue();
  // Record n into the value boxes and the satellite time; boxes stay empty for a slot that holds no
  // valid record (n outside 1..RecordCount).
  void ShowRecord(int n);
  // Every value box empty.
  void ClearValues();
  // The housekeeping values (channels 1 to 96) empty: a KISS log being read refills them.
  void ClearHousekeepingValues();
  // The channel's selector alone checked, its value box alone yellow.
  void MarkSelected(int channel);
  // The alarm states of the load's records (nullptr: none): a value box in a yellow or red state takes
  // its colour, over the selection's, and its sign before the value; each box's tooltip gives the
  // channel's limits and the state of the value shown. states must outlive the panel or be replaced.
  void SetLimitStates(const LoadLimitStates* states);
  // A chart of the magnetometer groups, placed on the "Magnetometer" tab beside its rows.
  void PlaceOnMagnetometerTab(QWidget* chart);

  // The height of the panel down to the last of the first `rows` rows of its frames.
  static int HeightForRows(int rows);

  int ShownRecord() const { return shown_record_; }
  int SelectedChannel() const { return selected_channel_; }

  QRadioButton* Selector(int channel) const { return Row(channel).selector; }
  QLineEdit* ValueBox(int channel) const { return Row(channel).value_box; }
  QLabel* UnitLabel(int channel) const { return Row(channel).unit_label; }
  QGroupBox* Frame(ChannelGroup group) const { return frames_[static_cast<size_t>(group)]; }
  QLabel* SatelliteTime() const { return satellite_time_; }
  OrientationSketch* Sketch() const { return sketch_; }

 signals:
  void ChannelClicked(int channel);

 private:
  const ChannelRow& Row(int channel) const { return rows_[static_cast<size_t>(channel)]; }
  void BuildPages();
  void ClearValueBoxes(int first, int last);
  void ShowValueBoxColour(int channel, const QColor& colour);
  // The box's colour by its state and the selection, its tooltip by the limits and the state.
  void ShowValueBoxState(int channel);

  const RecordStore& store_;
  const ValueTextStyle& style_;
  std::array<ChannelRow, kChannelCount> rows_{};
  std::array<QGroupBox*, 8> frames_{};
  QLabel* satellite_time_ = nullptr;       // Label1
  OrientationSketch* sketch_ = nullptr;    // Image1
  QWidget* magnetometer_layer_ = nullptr;  // the "Magnetometer" tab's rows and chart
  const LoadLimitStates* limit_states_ = nullptr;
  ColumnSpreader* magnetometer_spreader_ = nullptr;
  int yellow_channel_ = -1;
  int selected_channel_ = kStartChannel;  // the checked selector shows the chart's channel from the start
  int shown_record_ = 0;                  // the record in the value boxes; 0 while they are empty
};

}  // namespace vorsta
