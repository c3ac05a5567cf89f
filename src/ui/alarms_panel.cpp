/*
 * Builds the alarms tab: a table over an AlarmModel that the panel owns, a line naming the limit
 * set in use or the refusal, and buttons to acknowledge the chosen rows or all of them and to ask
 * for the limits to be read again. The model's count of unacknowledged alarms, the clicked alarm's
 * record and channel, and a one-line notice about newly added alarms leave the panel as its own
 * signals. Reading the limits file is left to whoever handles ReadLimitsRequested; SetLimits,
 * Reload and Extend hand their work to the model.
 */
#include "ui/alarms_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "ui/row_chart.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

AlarmsPanel::AlarmsPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent)
    : QWidget(parent), style_(style) {
  setObjectName(QStringLiteral("AlarmsTab"));
  setPalette(PanelPalette());
  setAutoFillBackground(true);
  // Parented to the panel, so it is deleted with it.
  model_ = new AlarmModel(store, style, this);

  // The widgets made without a parent are reparented to the panel when the layout is installed on
  // it.
  limits_line_ = new ElidedLabel;
  limits_line_->setObjectName(QStringLiteral("AlarmLimits"));
  table_ = new QTableView;
  table_->setObjectName(QStringLiteral("AlarmList"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(AlarmModel::kTime, 160);
  table_->setColumnWidth(AlarmModel::kChannel, 150);
  table_->setColumnWidth(AlarmModel::kValue, 110);
  table_->setColumnWidth(AlarmModel::kLimit, 150);
  acknowledge_ = new QPushButton(tr("Acknowledge"));
  acknowledge_->setObjectName(QStringLiteral("AcknowledgeAlarm"));
  acknowledge_all_ = new QPushButton(tr("Acknowledge all"));
  acknowledge_all_->setObjectName(QStringLiteral("AcknowledgeAllAlarms"));
  read_limits_ = new QPushButton(tr("Read limits again"));
  read_limits_->setObjectName(QStringLiteral("ReadLimitsAgain"));
  read_limits_->setToolTip(tr("read the limits file anew, after it was changed"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(limits_line_, 1);
  buttons->addWidget(read_limits_);
  buttons->addWidget(acknowledge_);
  buttons->addWidget(acknowledge_all_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);

  connect(acknowledge_, &QPushButton::clicked, this, &AlarmsPanel::AcknowledgeChosen);
  // Acknowledge all goes straight to the model; the count it then sends disables the button below.
  connect(acknowledge_all_, &QPushButton::clicked, model_, &AlarmModel::AcknowledgeAll);
  connect(read_limits_, &QPushButton::clicked, this, &AlarmsPanel::ReadLimitsRequested);
  // A click on any cell reports the alarm of its row.
  connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    const Alarm& alarm = model_->AlarmAt(index.row());
    emit AlarmClicked(alarm.record, alarm.channel);
  });
  connect(model_, &AlarmModel::UnacknowledgedChanged, this, [this](int count) {
    // Acknowledge all is enabled only while some row is unacknowledged.
    acknowledge_all_->setEnabled(count > 0);
    emit UnacknowledgedChanged(count);
  });
  // Runs after the connections, so the model's first count already sets the button and reaches the
  // panel's own signal.
  SetLimits(std::nullopt, {});
}

void AlarmsPanel::SetLimits(std::optional<LimitSet> set, const QString& path, const QString& refusal) {
  // A refusal only counts when no set is given; with a set the line names the set.
  const bool refused = !set && !refusal.isEmpty();
  if (set) {
    limits_line_->setText(tr("limits \"%1\" from %2").arg(QString::fromStdString(set->name), path));
  } else {
    limits_line_->setText(refused ? refusal : tr("no limits in use"));
  }
  // A refusal turns every alarm off: it stands out as long as it holds.
  QPalette palette = this->palette();
  // The palette and font start from the panel's own each time, so a call without a refusal takes
  // back the colour and the bold.
  if (refused) palette.setColor(QPalette::WindowText, kRefusalColour);
  limits_line_->setPalette(palette);
  QFont font = limits_line_->font();
  font.setBold(refused);
  limits_line_->setFont(font);
  model_->SetLimits(std::move(set));
}

void AlarmsPanel::Reload() { model_->Reload(); }

void AlarmsPanel::Extend() {
  const std::vector<Alarm> added = model_->Extend();
  if (added.empty()) return;
  // The worst of the new alarms is said, the latest among equals.
  const Alarm* worst = &added.front();
  // added comes oldest first, so with >= the last alarm of the highest state wins.
  for (const Alarm& alarm : added) {
    if (alarm.state >= worst->state) worst = &alarm;
  }
  QString text = tr("alarm: %1 %2 %3 (%4)")
                     .arg(QtText(kChannelCatalogue[static_cast<size_t>(worst->channel)].name),
                          ChannelValueWithUnit(worst->channel, worst->value, style_),
                          LimitStateSymbol(worst->state, worst->limit) + QLatin1Char(' ') +
                              QtText(StateName(worst->state)),
                          LimitText(worst->channel, worst->limit, worst->limit_value, style_));
  if (!worst->time_text.empty()) text += tr(" at %1").arg(QString::fromStdString(worst->time_text));
  // The count of new alarms is added only when there is more than one.
  if (added.size() > 1) text += tr("; %1 new alarms").arg(added.size());
  emit Raised(text);
}

QString AlarmsPanel::TabTitle(int unacknowledged) {
  // The count appears in the title only while some alarm is unacknowledged.
  return unacknowledged > 0 ? tr("Alarms (%1)").arg(unacknowledged) : tr("Alarms");
}

QString AlarmsPanel::LoadSummary() const {
  // Without a limit set there is no summary to give.
  if (!model_->HasLimits()) return {};
  return QString::fromStdString(ChannelsOutOfLimitsText(model_->States().ChannelsOutOfLimits()));
}

void AlarmsPanel::AcknowledgeChosen() {
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  // Each selected row is acknowledged; the model skips rows already acknowledged.
  for (const QModelIndex& row : rows) model_->Acknowledge(row.row());
}

}  // namespace vorsta
