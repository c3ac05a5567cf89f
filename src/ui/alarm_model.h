// The alarm list of the window's load: every record and channel in a yellow or red state against the
// limit set in use, newest first, in the columns time, channel, value, limit and state, and which of
// them the user acknowledged (remembered until the next load). It owns the states of the load's
// records, which the channel panel shows as well.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "limits/load_states.h"

namespace vorsta {

// "yellow_high 60 deg C", with the window's decimal separator.
QString LimitText(int channel, LimitKind kind, double limit_value, const ValueTextStyle& style);

class AlarmModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kChannel, kValue, kLimit, kState, kColumnCount };

  // The store and the style must outlive the model. Without limits until SetLimits.
  AlarmModel(const RecordStore& store, const ValueTextStyle& style, QObject* parent = nullptr);

  // The set in use from now on (none: no limits); the records in the store are computed afresh.
  void SetLimits(std::optional<LimitSet> set);
  bool HasLimits() const { return has_limits_; }
  const LoadLimitStates& States() const { return states_; }

  // A new load is in the store: states and list afresh, nothing acknowledged.
  void Reload();
  // The store gained records (a live session): their alarms are added; returns them, oldest first.
  std::vector<Alarm> Extend();

  void Acknowledge(int row);
  void AcknowledgeAll();
  bool IsAcknowledged(int row) const;
  int Unacknowledged() const { return static_cast<int>(alarms_.size() - acknowledged_.size()); }
  const Alarm& AlarmAt(int row) const { return alarms_[static_cast<size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void UnacknowledgedChanged(int count);

 private:
  std::pair<int, int> Key(int row) const { return {AlarmAt(row).record, AlarmAt(row).channel}; }

  const RecordStore& store_;
  const ValueTextStyle& style_;
  LoadLimitStates states_;
  bool has_limits_ = false;
  std::vector<Alarm> alarms_;                   // in the order of the rows
  std::set<std::pair<int, int>> acknowledged_;  // (record, channel)
};

}  // namespace vorsta
