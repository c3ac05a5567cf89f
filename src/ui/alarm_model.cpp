/*
 * Keeps the rows of an alarm table model in step with the record store. Reload and SetLimits
 * compute the limit states of every stored record afresh and replace all rows, clearing the
 * acknowledgements; Extend updates the states with the records added since the last count and puts
 * only their alarms on top. Acknowledgements are kept as (record, channel) pairs rather than row
 * numbers, so a row keeps its mark when new rows push it down. data builds each row's text,
 * colours and tooltip from the alarm, the states and the value style.
 */
#include "ui/alarm_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "ingest/number_text.h"
#include "ui/row_chart.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

const QColor kAcknowledgedText(120, 120, 120);

QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Records newest first, the channels of one record in catalogue order as they came.
std::vector<Alarm> NewestFirst(std::vector<Alarm> alarms) {
  // stable_sort keeps the channels of one record in the order they came.
  std::stable_sort(alarms.begin(), alarms.end(),
                   [](const Alarm& a, const Alarm& b) { return a.record > b.record; });
  return alarms;
}

}  // namespace

QString LimitText(int channel, LimitKind kind, double limit_value, const ValueTextStyle& style) {
  QString text = QtText(LimitKindName(kind)) + QLatin1Char(' ') +
                 QString::fromStdString(FormatGeneralNumber(limit_value, style.decimal_separator));
  // The unit is left out when the channel has none.
  const QString unit = ChannelUnit(channel);
  if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
  return text;
}

AlarmModel::AlarmModel(const RecordStore& store, const ValueTextStyle& style, QObject* parent)
    : QAbstractTableModel(parent), store_(store), style_(style) {}

void AlarmModel::SetLimits(std::optional<LimitSet> set) {
  // Read before the set is moved from below; without a set the states are built with no limits.
  has_limits_ = set.has_value();
  states_ = set ? LoadLimitStates(std::move(*set)) : LoadLimitStates();
  Reload();
}

void AlarmModel::Reload() {
  beginResetModel();
  // The states are cleared and computed over the whole store, so the records of an earlier load
  // leave nothing behind.
  states_.Reset();
  states_.Update(store_);
  alarms_ = NewestFirst(states_.Alarms(store_));
  acknowledged_.clear();
  endResetModel();
  emit UnacknowledgedChanged(Unacknowledged());
}

std::vector<Alarm> AlarmModel::Extend() {
  // before is the record count the states covered. A store with fewer records than that holds a
  // new load, so everything is rebuilt and nothing is returned as new.
  const int before = states_.RecordCount();
  if (store_.RecordCount() < before) {
    Reload();
    return {};
  }
  states_.Update(store_);
  // Only the alarms from the records after the previous count are asked for: with 10 records
  // covered before, from 11 on.
  std::vector<Alarm> added = states_.Alarms(store_, before + 1);
  if (added.empty()) return added;
  // The new alarms take the top rows.
  const std::vector<Alarm> rows = NewestFirst(added);
  // Inserting at row 0 shifts the older rows down; acknowledgements are keyed by record and
  // channel, so none of them moves to another alarm.
  beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
  alarms_.insert(alarms_.begin(), rows.begin(), rows.end());
  endInsertRows();
  emit UnacknowledgedChanged(Unacknowledged());
  return added;
}

void AlarmModel::Acknowledge(int row) {
  // A row out of range or one already acknowledged changes nothing and sends no signal.
  if (row < 0 || row >= rowCount() || !acknowledged_.insert(Key(row)).second) return;
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  emit UnacknowledgedChanged(Unacknowledged());
}

void AlarmModel::AcknowledgeAll() {
  // Besides saving work, this keeps an empty list from reaching dataChanged with row -1.
  if (Unacknowledged() == 0) return;
  for (int row = 0; row < rowCount(); ++row) acknowledged_.insert(Key(row));
  emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
  emit UnacknowledgedChanged(0);
}

bool AlarmModel::IsAcknowledged(int row) const {
  return row >= 0 && row < rowCount() && acknowledged_.count(Key(row)) > 0;
}

int AlarmModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(alarms_.size());
}

int AlarmModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant AlarmModel::data(const QModelIndex& index, int role) const {
  // An index past the rows gives no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Alarm& alarm = AlarmAt(index.row());
  const bool acknowledged = IsAcknowledged(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kTime:
          // An alarm without a time text is shown by its record number.
          return alarm.time_text.empty() ? tr("record %1").arg(alarm.record)
                                         : QString::fromStdString(alarm.time_text);
        case kChannel:
          return QtText(kChannelCatalogue[static_cast<size_t>(alarm.channel)].name);
        case kValue:
          return ChannelValueWithUnit(alarm.channel, alarm.value, style_);
        case kLimit:
          return LimitText(alarm.channel, alarm.limit, alarm.limit_value, style_);
        case kState: {
          QString text =
              LimitStateSymbol(alarm.state, alarm.limit) + QLatin1Char(' ') + QtText(StateName(alarm.state));
          if (acknowledged) text += tr(", acknowledged");
          return text;
        }
        default:
          return {};
      }
    case Qt::BackgroundRole:
      // Acknowledged rows lose their state colour and get grey text.
      if (acknowledged) return {};
      // Any state other than red takes the yellow colour.
      return QBrush(alarm.state == LimitState::kRed ? kRedStateColour : kYellowStateColour);
    case Qt::ForegroundRole:
      return acknowledged ? QVariant(QBrush(kAcknowledgedText)) : QVariant();
    case Qt::ToolTipRole: {
      // The tooltip is the note of the channel's limits, empty when there are none or no note.
      const ChannelLimits* limits = states_.Set().Limits(alarm.channel);
      return limits != nullptr && !limits->note.empty() ? QString::fromStdString(limits->note) : QString();
    }
    default:
      return {};
  }
}

QVariant AlarmModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal header gets text, and only for display.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kTime:
      return tr("time");
    case kChannel:
      return tr("channel");
    case kValue:
      return tr("value");
    case kLimit:
      return tr("limit");
    case kState:
      return tr("state");
    default:
      return {};
  }
}

}  // namespace vorsta
