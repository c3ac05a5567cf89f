// The "Trend" tab: the selected channel over the whole telemetry archive against UTC date and time,
// the mean of each pixel's beacons as a line and their min/max as a band, gaps where no beacon was
// kept for longer than a pass gap. Wheel and drag on the time axis zoom and pan; the visible range is
// read again at one bucket a pixel once the view rests. The tooltip names the UTC time, the value and
// the stations. The archive is read only while the tab is on display.
#pragma once

#include <qcustomplot.h>

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "archive/archive.h"
#include "chart/trend_rows.h"
#include "export/value_text.h"

namespace vorsta {

class TrendTab : public QWidget {
  Q_OBJECT

 public:
  // The archive to read, opened on demand; null when it cannot be opened, with the reason.
  using ArchiveSource = std::function<ArchiveStore*(QString& error)>;

  TrendTab(ArchiveSource archive, const ValueTextStyle& style, QWidget* parent = nullptr);

  // The channel drawn from now on, over the archive's whole time span.
  void SetChannel(int channel);
  // The archive changed (beacons kept, another location): drawn anew over its whole time span.
  void ArchiveChanged();
  // Reads the visible range again, one bucket a pixel.
  void Refetch();

  int Channel() const { return channel_; }
  QCustomPlot* Chart() const { return chart_; }
  QLabel* Message() const { return message_; }
  const TrendRows& Rows() const { return rows_; }
  // What the tooltip says at that UTC time (seconds); empty away from any point.
  QString ToolTipAt(double time);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the archive's whole span when it is due and the tab is on display.
  void UpdateIfDue();
  void OnRangeChanged();
  void OnMouseMove(QMouseEvent* event);
  void Draw();

  ArchiveSource archive_;
  const ValueTextStyle& style_;
  QCustomPlot* chart_ = nullptr;
  QCPGraph* mean_ = nullptr;
  QCPGraph* min_ = nullptr;
  QCPGraph* max_ = nullptr;
  QLabel* message_ = nullptr;
  QTimer refetch_timer_;
  TrendRows rows_;
  int channel_ = 0;
  bool whole_span_due_ = true;
  bool setting_range_ = false;
};

}  // namespace vorsta
