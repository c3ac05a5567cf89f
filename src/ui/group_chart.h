// The magnetometer group chart MSChart2: the four channels of a group over all records, drawn when a
// channel of the group is selected and again after every load, so it never shows another load's rows;
// on the same axis as the history chart (the records' times, else their numbers). Until a group is
// drawn, a hint over the empty chart says how to draw one.
#pragma once

#include <QLabel>
#include <optional>

#include "chart/chart_data.h"
#include "decode/record_store.h"
#include "export/value_text.h"
#include "ui/row_chart.h"

namespace vorsta {

class GroupChart : public RowChart {
  Q_OBJECT

 public:
  // The store and the text style must outlive the chart.
  GroupChart(const RecordStore& store, const ValueTextStyle& style, QWidget* parent = nullptr);

  void Plot(MagnetometerGroup group);
  // The group drawn last, over the records now in the store; nothing before any group was drawn.
  void Redraw();
  QLabel* Hint() const { return hint_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const RecordStore& store_;
  const ValueTextStyle& style_;
  std::optional<MagnetometerGroup> group_;
  QLabel* hint_ = nullptr;
};

}  // namespace vorsta
