/*
 * Builds the tab control SSTab1 as four pages whose frames and rows keep fixed twips positions,
 * and fills its value boxes from the record store. TabPage places each widget by its rectangle
 * within the whole tab control and shifts it back by the page's own offset on every move, resize
 * and show. Each row container then has a ColumnSpreader that moves its children right in
 * proportion to how much wider the container is than designed. ShowRecord writes the channels'
 * texts, and ShowValueBoxState colours and tooltips each box by selection and limit state;
 * SetLimitStates, MarkSelected and the clearing methods all recolour through it.
 */
#include "ui/channel_panel.h"

#include <QEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/channel_row_placement.h"
#include "ui/orientation_sketch.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

// The designed width of the tab control; a wider one gives the extra width to the frames.
constexpr int kDesignedWidthTwips = 12045;
// The panel is held to this height, however tall the window.
constexpr int kDesignedHeightTwips = 5175;
constexpr int kFrameWidthTwips = 11775;
// The frames of the first three tabs begin this far down the tab control, their first rows this far
// down the frame.
constexpr int kFrameTopTwips = 480;
constexpr int kFirstRowTwips = 360;

// A page of SSTab1. Its controls are placed relative to the whole tab control, as the window was
// laid out; the page sits below the tab bar, wherever the style puts it, so they move with it. A tab
// control wider than designed widens every frame by as much.
class TabPage : public QWidget {
 public:
  // tabs_ is the control whose origin the placed rectangles are measured from.
  explicit TabPage(QTabWidget* tabs) : tabs_(tabs) {}

  template <typename Widget>
  Widget* Place(Widget* widget, QRect rect_in_tab_control) {
    widget->setParent(this);
    // The rectangle is kept in tab-control coordinates and translated anew on each Relayout.
    placed_.emplace_back(widget, rect_in_tab_control);
    widget->setGeometry(rect_in_tab_control);
    return widget;
  }

 protected:
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    Relayout();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Relayout();
  }
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    Relayout();
  }

 private:
  void Relayout() {
    // The page's position within the tab control; for a page at (2, 24), each rectangle moves 2
    // left and 24 up so its widget lands where designed.
    const QPoint offset = mapTo(tabs_, QPoint(0, 0));
    // Pixels beyond the designed width, never negative; every placed widget's right edge grows by
    // that much, so each frame keeps its right margin.
    const int extra = std::max(0, tabs_->width() - TwipsToPixels(kDesignedWidthTwips));
    for (auto& [widget, rect] : placed_)
      widget->setGeometry(rect.translated(-offset).adjusted(0, 0, extra, 0));
  }

  QTabWidget* tabs_;
  std::vector<std::pair<QWidget*, QRect>> placed_;
};

QGroupBox* CaptionedFrame(const char* name, const QString& caption, bool grey_caption) {
  auto* frame = new QGroupBox(caption);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFont(SansSerifFont(8.25, true));
  QPalette palette = PanelPalette();
  // Without grey_caption the caption keeps the panel palette's text colour.
  if (grey_caption) palette.setColor(QPalette::WindowText, kFrameCaptionColour);
  frame->setPalette(palette);
  return frame;
}

QString QtText(std::string_view text) {
  // The length is passed explicitly, so a string_view need not be null-terminated.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Spreads the columns of rows in a container wider than designed: each control keeps its size and
// moves right in proportion, so that three columns share the width as they did; a chart among them
// takes the width of its columns.
class ColumnSpreader : public QObject {
 public:
  ColumnSpreader(QWidget* container, int designed_width)
      : QObject(container), container_(container), designed_width_(designed_width) {
    // The designed geometry is read from the children present now, so the rows must already be
    // placed when the spreader is made; a widget added later is spread only through AddStretching.
    for (QObject* child : container->children()) {
      if (auto* widget = qobject_cast<QWidget*>(child))
        designed_.push_back({widget, widget->geometry(), false});
    }
    container->installEventFilter(this);
  }

  void AddStretching(QWidget* widget) {
    // Its current geometry counts as designed, and it is spread at once to match the present
    // width.
    designed_.push_back({widget, widget->geometry(), true});
    Spread();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == container_ && event->type() == QEvent::Resize) Spread();
    // The event is only observed, never consumed.
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Designed {
    QWidget* widget;
    QRect rect;
    bool stretches;
  };

  void Spread() {
    // Never below 1, so a container narrower than designed keeps its layout. Example: designed 785
    // pixels, container 1570 gives scale 2; a control at left 100 moves to 200, and a stretching
    // one spanning 100 to 399 gets width 800 − 200 = 600.
    const double scale = std::max(1.0, static_cast<double>(container_->width()) / designed_width_);
    for (const Designed& one : designed_) {
      const int left = static_cast<int>(std::lround(one.rect.left() * scale));
      // right() + 1 is the exclusive right edge; scaling both edges keeps a chart over the same
      // columns.
      const int width = one.stretches ? static_cast<int>(std::lround((one.rect.right() + 1) * scale)) - left
                                      : one.rect.width();
      one.widget->setGeometry(left, one.rect.top(), width, one.rect.height());
    }
  }

  QWidget* container_;
  int designed_width_;
  std::vector<Designed> designed_;
};

ChannelPanel::ChannelPanel(const RecordStore& store, const ValueTextStyle& style, QWidget* parent)
    : QTabWidget(parent), store_(store), style_(style) {
  setObjectName(QStringLiteral("SSTab1"));
  setFont(SansSerifFont(8.25));
  // The designed size at least; wider when the window is, never taller: the history chart takes the height.
  setMinimumSize(TwipsToPixels(kDesignedWidthTwips), TwipsToPixels(kDesignedHeightTwips));
  setMaximumHeight(TwipsToPixels(kDesignedHeightTwips));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The pages and rows_ must exist before the start channel's selector can be checked.
  BuildPages();
  // yellow_channel_ stays -1 here, so no box is yellow until MarkSelected runs.
  rows_[kStartChannel].selector->setChecked(true);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    connect(Selector(channel), &QRadioButton::clicked, this,
            [this, channel] { emit ChannelClicked(channel); });
  }
}

void ChannelPanel::BuildPages() {
  std::array<TabPage*, 4> pages{};
  const std::array<QString, 4> captions = {tr("FCPU / Solar"), tr("EPS"), tr("TCB / REVODA / Radio"),
                                           tr("Magnetometer")};
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i] = new TabPage(this);
    pages[i]->setPalette(PanelPalette());
    pages[i]->setAutoFillBackground(true);
    addTab(pages[i], captions[i]);
  }

  RowContainers containers{};
  // Each frame is recorded both as its group's frame and as the container its group's rows go
  // into.
  auto frame = [&](ChannelGroup group, TabPage* page, const char* name, const QString& caption, bool grey,
                   QRect rect) {
    QGroupBox* placed = page->Place(CaptionedFrame(name, caption, grey), rect);
    frames_[static_cast<size_t>(group)] = placed;
    containers[static_cast<size_t>(group)] = placed;
  };
  frame(ChannelGroup::kFcpu, pages[0], "Frame3", tr("FCPU"), true, TwipsRect(120, 480, 11775, 1935));
  frame(ChannelGroup::kSolar, pages[0], "Frame6", tr("Solar"), true, TwipsRect(120, 2520, 11775, 2535));
  frame(ChannelGroup::kEps, pages[1], "Frame2", tr("EPS "), false, TwipsRect(120, 480, 11775, 4575));
  frame(ChannelGroup::kTcb, pages[2], "Frame4", tr("TCB"), true, TwipsRect(120, 480, 11775, 975));
  frame(ChannelGroup::kRevoda, pages[2], "Frame5", tr("REVODA"), true, TwipsRect(120, 1560, 11775, 1215));
  frame(ChannelGroup::kRadio, pages[2], "Frame7", tr("Radio"), true, TwipsRect(120, 2880, 11775, 1215));
  frame(ChannelGroup::kEpsStates, pages[2], "Frame8", tr("EPS"), true, TwipsRect(120, 4200, 11775, 855));

  // The magnetometer rows stand on the tab itself: a transparent layer over the whole tab control.
  magnetometer_layer_ = pages[3]->Place(new QWidget, TwipsRect(0, 0, 12045, 5175));
  // The magnetometer rows go on the transparent layer rather than a frame.
  containers[static_cast<size_t>(ChannelGroup::kMagnetometer)] = magnetometer_layer_;
  // Runs after every container is known, since the rows are placed into them; the spreaders below
  // come after, so they capture the rows' designed places.
  rows_ = BuildChannelRows(containers);

  // Placed inside the EPS states frame before the spreaders are made, so its spreader moves it
  // with the columns.
  satellite_time_ = new QLabel(containers[static_cast<size_t>(ChannelGroup::kEpsStates)]);
  satellite_time_->setObjectName(QStringLiteral("Label1"));
  satellite_time_->setGeometry(TwipsRect(8160, 360, 2655, 255));
  satellite_time_->setFont(SansSerifFont(8.25, true));
  satellite_time_->setPalette(PanelPalette());

  sketch_ = new OrientationSketch(magnetometer_layer_);
  sketch_->setObjectName(QStringLiteral("Image1"));
  sketch_->setGeometry(TwipsRect(9720, 360, 1890, 3750));

  for (size_t group = 0; group < containers.size(); ++group) {
    // The magnetometer layer spans the whole tab control, so it is measured against that width;
    // frames against the frame width.
    auto* spreader = new ColumnSpreader(
        containers[group],
        TwipsToPixels(group == static_cast<size_t>(ChannelGroup::kMagnetometer) ? kDesignedWidthTwips
                                                                                : kFrameWidthTwips));
    // Kept so that PlaceOnMagnetometerTab can add its chart to the spreading.
    if (group == static_cast<size_t>(ChannelGroup::kMagnetometer)) magnetometer_spreader_ = spreader;
  }
}

int ChannelPanel::HeightForRows(int rows) {
  // The frame's top, the first row's offset, and rows whole row heights, all in twips, converted
  // to pixels once.
  return TwipsToPixels(kFrameTopTwips + kFirstRowTwips + rows * kRowHeight);
}

void ChannelPanel::InitChannelCatalogue() {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
    Selector(channel)->setText(QtText(info.name));
    // Channels with unit_written false keep whatever text their unit label already has.
    if (info.unit_written) UnitLabel(channel)->setText(QtText(info.unit));
  }
}

void ChannelPanel::ShowRecord(int n) {
  // Any n outside the store, including 0 or an empty store, clears every box and sets
  // shown_record_ to 0, so ShowValueBoxState uses no state.
  if (n < 1 || n > store_.RecordCount()) {
    ClearValueBoxes(0, kChannelCount - 1);
    satellite_time_->clear();
    shown_record_ = 0;
    return;
  }
  // Set before the loop, since ShowValueBoxState reads it for each channel.
  shown_record_ = n;
  const TelemetryRecord& record = store_.Record(n);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const double value = record.value[static_cast<size_t>(channel)];
    QString text = QString::fromStdString(ChannelValueText(channel, value, style_));
    if (limit_states_ != nullptr) {
      const LimitState state = limit_states_->State(n, channel);
      const ChannelLimits* limits = limit_states_->Set().Limits(channel);
      // The symbol is prefixed only for a yellow or red state on a channel that has limits;
      // CrossedLimit tells from the value which limit it passed.
      if (limits != nullptr && (state == LimitState::kYellow || state == LimitState::kRed))
        text = LimitStateSymbol(state, CrossedLimit(*limits, value, state)) + QLatin1Char(' ') + text;
    }
    ValueBox(channel)->setText(text);
    // The sign and the value's first digits stay in view in a narrow box.
    ValueBox(channel)->setCursorPosition(0);
    // Called after setText, because ShowValueBoxState gives no state colour to an empty box.
    if (limit_states_ != nullptr) ShowValueBoxState(channel);
  }
  // The satellite time is the text of channel 0's value.
  satellite_time_->setText(QString::fromStdString(DateText(record.value[0], style_)));
}

void ChannelPanel::ClearValueBoxes(int first, int last) {
  for (int channel = first; channel <= last; ++channel) ValueBox(channel)->clear();
  if (limit_states_ != nullptr) {
    // The boxes are recoloured after clearing, so none keeps the colour of the record it showed.
    for (int channel = first; channel <= last; ++channel) ShowValueBoxState(channel);
  }
}

void ChannelPanel::SetLimitStates(const LoadLimitStates* states) {
  limit_states_ = states;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ShowValueBoxState(channel);
    // With no states ShowValueBoxState returns before touching the tooltip, so the old one is
    // cleared here.
    if (states == nullptr) ValueBox(channel)->setToolTip({});
  }
}

void ChannelPanel::ShowValueBoxState(int channel) {
  // A limit state is looked up only when states are set and a record is shown; otherwise the box
  // counts as having no limit.
  const LimitState state = limit_states_ != nullptr && shown_record_ > 0
                               ? limit_states_->State(shown_record_, channel)
                               : LimitState::kNoLimit;
  // The selected box starts yellow, a yellow or red limit state then overrides the selection's
  // colour.
  QColor colour = channel == yellow_channel_ ? kSelectedValueBoxColour : kValueBoxColour;
  // An emptied box waits for the next record: no colour of the last.
  if (!ValueBox(channel)->text().isEmpty()) {
    if (state == LimitState::kYellow) colour = kYellowStateColour;
    if (state == LimitState::kRed) colour = kRedStateColour;
  }
  ShowValueBoxColour(channel, colour);
  if (limit_states_ == nullptr) return;
  QString tip =
      QString::fromStdString(LimitsTooltipText(limit_states_->Set(), channel, style_.decimal_separator));
  // The state's name is added only when the channel has a limit state for the shown record.
  if (state != LimitState::kNoLimit) tip += tr("\nthis record: %1").arg(QtText(StateName(state)));
  ValueBox(channel)->setToolTip(tip);
}

void ChannelPanel::ClearValues() { ClearValueBoxes(0, kChannelCount - 1); }

// Channels 1 to 96 inclusive; channel 0, the satellite time's source, and channels from 97 keep
// their values.
void ChannelPanel::ClearHousekeepingValues() { ClearValueBoxes(1, 96); }

void ChannelPanel::PlaceOnMagnetometerTab(QWidget* chart) {
  // The chart's geometry is taken as its designed place on the layer; Qt hides a widget whose
  // parent changes, hence the show below.
  const QRect placed = chart->geometry();
  chart->setParent(magnetometer_layer_);
  chart->setGeometry(placed);
  chart->show();
  // The chart then stretches with its columns as the layer widens.
  magnetometer_spreader_->AddStretching(chart);
}

void ChannelPanel::ShowValueBoxColour(int channel, const QColor& colour) {
  ValueBox(channel)->setPalette(ValueBoxPalette(colour));
}

void ChannelPanel::MarkSelected(int channel) {
  // A channel out of range changes nothing.
  if (!IsChannel(channel)) return;
  for (int i = 0; i < kChannelCount; ++i) {
    // The selectors sit in different frames and pages, so Qt's exclusivity among sibling radio
    // buttons does not cover them; the others are unchecked here.
    if (i != channel) Selector(i)->setChecked(false);
  }
  // Only the box that was yellow needs its white (or its state's colour) back.
  const int was_yellow = std::exchange(yellow_channel_, channel);
  if (was_yellow >= 0 && was_yellow != channel) ShowValueBoxState(was_yellow);
  ShowValueBoxState(channel);
  selected_channel_ = channel;
  Selector(channel)->setChecked(true);
}

}  // namespace vorsta
