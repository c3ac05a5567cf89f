// The channel panel SSTab1: the 125 channel rows on their tabs and frames with the record on display,
// the satellite time, the orientation sketch, and the record navigator with its position text (the
// window places those two in its bottom bar). Rows keep the twips layout of the window description;
// the panel has that fixed size and the window scrolls it when it is smaller.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <array>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "ui/channel_rows.h"

namespace vorsta {

class OrientationSketch;

class ChannelPanel : public QTabWidget {
  Q_OBJECT

 public:
  static constexpr int kStartChannel = 89;  // "Y- internal Temp", selected after every load
  static constexpr int kMagnetometerTab = 3;

  // The store and the text style must outlive the panel.
  ChannelPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent = nullptr);

  // Names into the selectors and units into the unit labels; values and records stay as they are.
  void InitChannelCatalogue();
  // Record n into the value boxes and the satellite time; boxes stay empty for a slot that holds no
  // valid record (n outside 1..RecordCount).
  void ShowRecord(int n);
  void ClearValueBoxes(int first, int last);
  // The channel's selector alone checked, its value box alone yellow.
  void MarkSelected(int channel);
  // After a load: navigator enabled over 1..RecordCount at record 1, which is shown.
  void ShowFirstRecord();
  // Moves the navigator (and so the record on display) to n, held within 1..RecordCount.
  void StepTo(int n);
  // Live records arrived: the navigator spans them all; the newest is shown when follow is set.
  void ExtendTo(int count, bool follow);

  int ShownRecord() const { return shown_record_; }
  int NavigatorPosition() const { return navigator_->value(); }

  QRadioButton* Selector(int channel) const { return Row(channel).selector; }
  QLineEdit* ValueBox(int channel) const { return Row(channel).value_box; }
  QLabel* UnitLabel(int channel) const { return Row(channel).unit_label; }
  QGroupBox* Frame(ChannelGroup group) const { return frames_[static_cast<size_t>(group)]; }
  QLabel* SatelliteTime() const { return satellite_time_; }
  OrientationSketch* Sketch() const { return sketch_; }
  // The layer of the "Magnetometer" tab that holds its rows and the group chart.
  QWidget* MagnetometerLayer() const { return magnetometer_layer_; }
  QScrollBar* Navigator() const { return navigator_; }
  QLineEdit* PositionText() const { return position_text_; }

 signals:
  void ChannelClicked(int channel);
  // A record came on display, by the navigator or a load.
  void RecordShown(int n);

 private:
  const ChannelRow& Row(int channel) const { return rows_[static_cast<size_t>(channel)]; }
  void BuildPages();
  void BuildNavigator();
  void OnNavigatorChanged(int position);
  void UpdatePositionText();
  void ShowValueBoxColour(int channel, const QColor& colour);

  const RecordStore& store_;
  const ValueTextStyle& style_;
  std::array<ChannelRow, kChannelCount> rows_{};
  std::array<QGroupBox*, 8> frames_{};
  QLabel* satellite_time_ = nullptr;     // Label1
  OrientationSketch* sketch_ = nullptr;  // Image1
  QWidget* magnetometer_layer_ = nullptr;
  QScrollBar* navigator_ = nullptr;     // HScroll1
  QLineEdit* position_text_ = nullptr;  // Text2
  int yellow_channel_ = -1;
  int shown_record_ = 0;  // the record in the value boxes; 0 while they are empty
};

}  // namespace vorsta
