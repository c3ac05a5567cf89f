// The "field strength" tab: the RF chart MSChart3 from the continuum store, either the complete pass
// (Check2 checked) or the level at each loaded beacon's time, lifted by the offset of HScroll2 (its
// value shown beside it), drawn as a hairline or a thick line (Check3 "B").
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "ingest/continuum_store.h"

namespace vorsta {

class RowChart;

class RfTab : public QWidget {
  Q_OBJECT

 public:
  // The stores and the text style must outlive the tab.
  RfTab(const ContinuumStore& continuum, const RecordStore& records, const ValueTextStyle& style,
        QWidget* parent = nullptr);

  // Draws the chart from the stores and the three controls.
  void Plot();
  bool ShowsBeaconTimes() const { return !complete_pass_->isChecked(); }

  RowChart* Chart() const { return chart_; }
  QCheckBox* CompletePassBox() const { return complete_pass_; }
  QScrollBar* Offset() const { return offset_; }
  QLabel* OffsetValue() const { return offset_value_; }
  QCheckBox* HairlineBox() const { return hairline_; }

 private:
  const ContinuumStore& continuum_;
  const RecordStore& records_;
  const ValueTextStyle& style_;
  RowChart* chart_ = nullptr;           // MSChart3
  QCheckBox* complete_pass_ = nullptr;  // Check2
  QScrollBar* offset_ = nullptr;        // HScroll2
  QLabel* offset_value_ = nullptr;
  QCheckBox* hairline_ = nullptr;  // Check3 "B"
};

}  // namespace vorsta
