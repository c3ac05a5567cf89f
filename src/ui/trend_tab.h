// The "Trend" tab: the selected channel over the whole telemetry archive against UTC date and time,
// the mean of each pixel's beacons as a line and their min/max as a band, gaps where no beacon was
// kept for longer than a pass gap; a run of buckets narrower than a few pixels is marked, its min/max as
// a bar, so that every bucket holding beacons shows at every zoom. Wheel and drag on the time axis zoom and
// pan; the visible range is read again at one bucket a pixel once the view rests. The tooltip names the UTC
// time, the value and the stations. The archive is read only while the tab is on display, and always on the
// archive's own thread: the tab draws each answer as it comes, the newest asked for only.
#pragma once

#include <qcustomplot.h>

#include <QComboBox>
#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "chart/trend_rows.h"
#include "export/value_text.h"
#include "ui/archive_controller.h"

namespace vorsta {

class TrendTab : public QWidget {
  Q_OBJECT

 public:
  // The archive and the text style must outlive the tab.
  TrendTab(ArchiveController& archive, const ValueTextStyle& style, QWidget* parent = nullptr);

  static constexpr int kFirstChannel = 26;  // Battery Volt

  // The channel drawn from now on, in the view the user chose, else over the archive's whole span.
  void SetChannel(int channel);
  // The archive changed (beacons kept, another location): read again in the view the user chose, else
  // over its whole time span.
  void ArchiveChanged();
  // The pass on display, marked on the chart; none: no mark.
  void MarkPass(const std::optional<Pass>& pass);
  const std::optional<Pass>& MarkedPass() const { return marked_pass_; }
  // Reads the visible range again, one bucket a pixel.
  void Refetch();

  // An answer of the archive is awaited.
  bool IsFetching() const { return awaited_ != 0; }
  int Channel() const { return channel_; }
  QCustomPlot* Chart() const { return chart_; }
  QLabel* Message() const { return message_; }
  QComboBox* ChannelChooser() const { return chooser_; }
  const TrendRows& Rows() const { return rows_; }
  // What the tooltip says at that UTC time (seconds); empty away from any point. The stations and the
  // nearest beacon inside a bucket come once the archive has named them.
  QString ToolTipAt(double time);
  // What a click at that UTC time does: the pass nearest to it, if within a few pixels, comes as
  // PassClicked once the archive has named it.
  void ClickAt(double time);

 signals:
  void PassClicked(const Pass& pass);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the archive's whole span when it is due and the tab is on display.
  void UpdateIfDue();
  void OnRangeChanged();
  void OnMouseMove(QMouseEvent* event);
  void ShowError(const QString& error);
  void OnChooserActivated();
  void PlacePassMark();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Draw();

  ArchiveController& archive_;
  const ValueTextStyle& style_;
  QCustomPlot* chart_ = nullptr;
  QCPGraph* mean_ = nullptr;
  QCPGraph* min_ = nullptr;
  QCPGraph* max_ = nullptr;
  QCPGraph* lone_ = nullptr;  // marks of the runs of buckets that the line draws too short to see
  QCPErrorBars* lone_range_ = nullptr;
  QLabel* message_ = nullptr;
  QComboBox* chooser_ = nullptr;
  QCPItemRect* pass_mark_ = nullptr;
  std::optional<Pass> marked_pass_;
  bool zoomed_ = false;  // the user chose the view: kept when the channel or the archive changes
  QPoint press_position_;
  QTimer click_timer_;  // a click waits to be seen not to be a double click
  double clicked_at_ = 0;
  bool release_ends_double_click_ = false;
  QTimer refetch_timer_;
  TrendRows rows_;
  int channel_ = kFirstChannel;
  bool whole_span_due_ = true;
  bool refetch_due_ = false;  // the view the user chose, to be read when the tab is shown
  bool setting_range_ = false;
  int asked_ = 0;    // the newest question to the archive; older answers are not drawn
  int awaited_ = 0;  // the question whose answer is awaited; 0 when none
  // What the archive said of the beacons of a bucket (its first and last value's time) around a time.
  using BeaconsKey = std::tuple<int64_t, int64_t, int64_t>;
  std::map<BeaconsKey, ArchiveController::BeaconsAt> beacons_at_;
  QPoint tip_position_;
};

}  // namespace vorsta
