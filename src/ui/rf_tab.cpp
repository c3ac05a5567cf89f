/*
 * Builds the RF level tab: a line chart whose rows come from BuildRfChartData over the continuum
 * and record stores, and three controls below it that choose the rows, lift the levels and pick
 * the pen. A change of any control calls Plot, which rebuilds the rows from the stores and all
 * three controls, so the chart follows the current stores and control states. The constructor
 * calls Plot once, so the tab starts drawn.
 */
#include "ui/rf_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "chart/rf_chart_data.h"
#include "ui/row_chart.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

inline const QColor kRfColour(178, 34, 34);

// The RF level is always drawn as a line: "B" only switches between a hairline and a thick pen, the
// pen widths of the history chart's bars and lines, in pixels.
constexpr double kHairlineWidth = 1;
constexpr double kThickLineWidth = 2.5;

// Every box starts checked, so the tab opens on the complete pass drawn as a hairline.
QCheckBox* CheckBox(const char* name, const QString& caption, const QString& tip) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(true);
  box->setFont(SansSerifFont(8.25));
  box->setPalette(PanelPalette());
  box->setToolTip(tip);
  return box;
}

}  // namespace

RfTab::RfTab(const ContinuumStore& continuum, const RecordStore& records, const ValueTextStyle& style,
             QWidget* parent)
    : QWidget(parent), continuum_(continuum), records_(records), style_(style) {
  setPalette(PanelPalette());
  setAutoFillBackground(true);
  chart_ = new RowChart;
  chart_->setObjectName(QStringLiteral("MSChart3"));
  chart_->SetLegendVisible(false);
  complete_pass_ = CheckBox("Check2", tr("draw complete pass"),
                            tr("every level of the continuum files, or only those at the beacons' times"));
  offset_ = new QScrollBar(Qt::Horizontal);
  offset_->setObjectName(QStringLiteral("HScroll2"));
  offset_->setRange(kRfOffsetMin, kRfOffsetMax);
  // Arrow and page steps both move the offset by 10 within kRfOffsetMin..kRfOffsetMax.
  offset_->setSingleStep(10);
  offset_->setPageStep(10);
  offset_->setFixedWidth(TwipsToPixels(1575));
  offset_->setToolTip(tr("offset added to every level drawn, 0 to 100 dB"));
  offset_value_ = new QLabel;
  offset_value_->setObjectName(QStringLiteral("RfOffsetValue"));
  offset_value_->setFont(SansSerifFont(8.25));
  offset_value_->setPalette(PanelPalette());
  offset_value_->setToolTip(offset_->toolTip());
  hairline_ = CheckBox("Check3", tr("B"), tr("a hairline (checked) or a thick line"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(complete_pass_);
  controls->addStretch(1);
  controls->addWidget(offset_value_);
  controls->addWidget(offset_);
  controls->addWidget(hairline_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(60));
  layout->setSpacing(TwipsToPixels(60));
  layout->addWidget(chart_, 1);
  layout->addLayout(controls);

  // toggled and valueChanged carry an argument that Plot ignores; Plot rereads all three controls
  // itself.
  connect(complete_pass_, &QCheckBox::toggled, this, &RfTab::Plot);
  connect(hairline_, &QCheckBox::toggled, this, &RfTab::Plot);
  connect(offset_, &QScrollBar::valueChanged, this, &RfTab::Plot);
  Plot();
}

void RfTab::Plot() {
  // At offset 30 the label reads "offset +30 dB".
  offset_value_->setText(tr("offset +%1 dB").arg(offset_->value()));
  const bool hairline = hairline_->isChecked();
  const RfChartMode mode =
      complete_pass_->isChecked() ? RfChartMode::kCompletePass : RfChartMode::kBeaconTimes;
  RfChartData rows = BuildRfChartData(continuum_, records_, mode, offset_->value());
  chart_->SetLabelSpacing(rows.label_spacing);
  const bool complete_pass = mode == RfChartMode::kCompletePass;
  QString rows_title = complete_pass ? tr("UTC time") : tr("beacon UTC time");
  // Without times the rows stand at their numbers, so the title names what a row is instead of a
  // time.
  if (rows.times.empty()) rows_title = complete_pass ? tr("row of the continuum file") : tr("record");
  chart_->SetAxisTitles(rows_title, tr("dBm + offset"));
  const char separator = style_.decimal_separator;
  // The separator is copied into the lambda, so a later change of the style shows only at the next
  // Plot.
  chart_->SetValueText([separator](int, double value) {
    return QString::fromStdString(FormatGeneralNumber(value, separator));
  });
  std::vector<ChartSeries> series(1);
  series[0].name = QString::fromLatin1(kRfSeriesName);
  series[0].colour = kRfColour;
  series[0].values = std::move(rows.values);
  // The times must reach the chart before SetRows, which places the rows at them, or drops them
  // when their count differs from the labels'.
  chart_->SetRowTimes(std::move(rows.times));
  chart_->SetRows(std::move(rows.labels), std::move(series), ChartStyle::kLines,
                  hairline ? kHairlineWidth : kThickLineWidth);
}

}  // namespace vorsta
