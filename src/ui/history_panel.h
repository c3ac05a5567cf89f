// The history frame Frame1: the chart MSChart1 of the selected channel over all records, its caption
// naming the channel and unit, the "B" box (Check1) that switches bars and lines, and the record on
// display marked in the chart.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <string>
#include <vector>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "limits/channel_limits.h"

namespace vorsta {

class RowChart;

// The axis of the records' charts: when every record has a time, the records stand at their times
// (in any order: two logs of one pass opened together overlap) and are named by hh:nn:ss, with the UTC
// date when they span more than one day; else they stand at their numbers and are named by them. The
// axis title says which.
struct TimeAxisRows {
  std::vector<std::string> labels;
  std::vector<double> times;  // UTC seconds of each record; empty: the records are counted
  QString title;
};
TimeAxisRows RecordTimeAxis(const RecordStore& store);

class HistoryPanel : public QGroupBox {
  Q_OBJECT

 public:
  // The store and the text style must outlive the panel.
  HistoryPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent = nullptr);

  // Caption and chart of the channel over the records now in the store.
  void Plot(int channel);
  void Redraw() { Plot(channel_); }
  void MarkRecord(int n);
  // The limits drawn as bands behind the channel (nullptr: none); the set must outlive its use.
  void SetLimits(const LimitSet* set) {
    limits_ = set;
    Redraw();
  }

  RowChart* Chart() const { return chart_; }
  QCheckBox* BarsBox() const { return bars_; }
  // The panel's height with a chart read at a glance; it may be given less, down to its minimum.
  int ReadableHeight() const;

 signals:
  // A bar or point of the chart was clicked.
  void RecordClicked(int n);

 private:
  const RecordStore& store_;
  const ValueTextStyle& style_;
  int channel_ = -1;
  const LimitSet* limits_ = nullptr;
  RowChart* chart_ = nullptr;  // MSChart1
  QCheckBox* bars_ = nullptr;  // Check1 "B"
};

}  // namespace vorsta
