// The "Alarms" tab: the alarm list of the load (newest first) with "Acknowledge" for the chosen rows
// and "Acknowledge all", a line that says which limits are in use (or why none are, as long as that
// holds) with "Read limits again", and a click on a row that asks to show its record and channel. A live
// session's new alarms are said as they come, never in a box that waits for the user.
#pragma once

#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <optional>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "limits/channel_limits.h"
#include "ui/alarm_model.h"
#include "ui/elided_label.h"

namespace vorsta {

class AlarmsPanel : public QWidget {
  Q_OBJECT

 public:
  // The store and the style must outlive the panel.
  AlarmsPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent = nullptr);

  // The limits in use and the file they come from; none: the window works without limits, and
  // `refusal` (when given) says why in the limits line.
  void SetLimits(std::optional<LimitSet> set, const QString& path, const QString& refusal = {});
  // The records of a new load are in the store.
  void Reload();
  // A live session's store gained records: their alarms are listed and the newest is said.
  void Extend();

  // "Alarms", or "Alarms (N)" while N of them wait for acknowledgement.
  static QString TabTitle(int unacknowledged);
  // What the status line says after a load: "N channels out of limits"; empty without limits.
  QString LoadSummary() const;

  AlarmModel& Model() const { return *model_; }
  QTableView* Table() const { return table_; }
  QPushButton* AcknowledgeButton() const { return acknowledge_; }
  QPushButton* AcknowledgeAllButton() const { return acknowledge_all_; }
  ElidedLabel* LimitsLine() const { return limits_line_; }
  QPushButton* ReadLimitsButton() const { return read_limits_; }

 signals:
  // A row was clicked: show this record and channel.
  void AlarmClicked(int record, int channel);
  // A live session raised an alarm: the text for the status line.
  void Raised(const QString& text);
  void UnacknowledgedChanged(int count);
  // "Read limits again": the limits file, perhaps mended, is to be read anew.
  void ReadLimitsRequested();

 private:
  void AcknowledgeChosen();

  const ValueTextStyle& style_;
  AlarmModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QPushButton* acknowledge_ = nullptr;
  QPushButton* acknowledge_all_ = nullptr;
  ElidedLabel* limits_line_ = nullptr;
  QPushButton* read_limits_ = nullptr;
};

}  // namespace vorsta
