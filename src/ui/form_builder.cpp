/*
 * Builds the main window's controls at fixed twips positions and returns them in a FormControls.
 * BuildForm sets up the fixed-size client area, then adds the menus, a separator line, the tab
 * control with its five pages, the history frame and the bottom bar, in that order. BuildTabs
 * makes the group frames and the magnetometer layer, hands them to BuildChannelRows as row
 * containers, and adds each page's other controls. TabPage keeps each placed control's rectangle
 * relative to the whole tab control and translates it again whenever the page moves or is shown.
 */
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "ui/channel_rows.h"
#include "ui/form_controls.h"
#include "ui/orientation_sketch.h"
#include "ui/row_chart.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace vorsta {

namespace {

// The client area's fixed size; the window is held to it by the layout's fixed size constraint.
constexpr int kClientWidth = 12240;  // twips
constexpr int kClientHeight = 10980;

// A page of SSTab1. Its controls are placed relative to the whole tab control, as the window was
// laid out; the page sits below the tab bar, wherever the style puts it, so they move with it.
class TabPage : public QWidget {
 public:
  explicit TabPage(QTabWidget* tabs) : tabs_(tabs) {}

  template <typename Widget>
  Widget* Place(Widget* widget, QRect rect_in_tab_control) {
    widget->setParent(this);
    placed_.emplace_back(widget, rect_in_tab_control);
    widget->setGeometry(rect_in_tab_control);
    return widget;
  }

  // A control that has its geometry already, relative to the tab control.
  template <typename Widget>
  Widget* Place(Widget* widget) {
    // The widget's geometry must already be set, relative to the tab control, before this overload
    // is called.
    return Place(widget, widget->geometry());
  }

 protected:
  // The page's offset inside the tab control is known only once the tab widget has placed it, so a
  // move triggers a relayout.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    Relayout();
  }
  // A page shown for the first time may not have moved yet, so showing relayouts too.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    Relayout();
  }

 private:
  void Relayout() {
    // The page's origin in tab control coordinates: with the page at (4, 25), a control stored at
    // (8, 32) lands at (4, 7) on the page.
    const QPoint offset = mapTo(tabs_, QPoint(0, 0));
    for (auto& [widget, rect] : placed_) widget->setGeometry(rect.translated(-offset));
  }

  QTabWidget* tabs_;
  std::vector<std::pair<QWidget*, QRect>> placed_;
};

// Frames are made without a parent; Place gives them their page. Their caption is bold, and grey
// when asked.
QGroupBox* Frame(const char* name, const QString& caption, bool grey_caption) {
  auto* frame = new QGroupBox(caption);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFont(SansSerifFont(8.25, true));
  QPalette palette = PanelPalette();
  if (grey_caption) palette.setColor(QPalette::WindowText, kFrameCaptionColour);
  frame->setPalette(palette);
  return frame;
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Every check box starts checked.
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption, QRect rect) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setChecked(true);
  box->setFont(SansSerifFont(8.25));
  box->setPalette(PanelPalette());
  // The indicator and its caption need a few pixels more than the twips layout gives "B".
  rect.setWidth(std::max(rect.width(), box->sizeHint().width()));
  box->setGeometry(rect);
  return box;
}

void BuildMenus(QMainWindow& window, FormControls& form) {
  QMenuBar* bar = window.menuBar();
  QMenu* file = Named(bar->addMenu(QStringLiteral("File")), "MnuFile");
  form.open_kiss_file = Named(file->addAction(QStringLiteral("Open Kiss File")), "MenuFileOpen");
  form.open_server_log = Named(file->addAction(QStringLiteral("Open Serverlog")), "MnuOpenServerLog");
  form.open_continuum_file = Named(file->addAction(QStringLiteral("Open Continuum File")), "MnuOpenContFile");
  form.connect_tnc = Named(file->addAction(QStringLiteral("Connect to TNC...")), "MnuConnectTnc");
  form.disconnect_tnc = Named(file->addAction(QStringLiteral("Disconnect")), "MnuDisconnectTnc");
  form.exit = Named(file->addAction(QStringLiteral("Exit")), "MenuFileExit");
  QMenu* tlm = Named(bar->addMenu(QStringLiteral("TLM File")), "MnuSettings");
  form.write_csv_file = Named(tlm->addAction(QStringLiteral("Write CSV File")), "WriteCSVFile");
  form.write_tlm_file = Named(tlm->addAction(QStringLiteral("Write TLM File")), "WriteTLMFile");
  form.write_mag_file = Named(tlm->addAction(QStringLiteral("Write Mag File")), "MnuWriteMagFile");
  // "Info" is an action on the menu bar itself, with no menu under it.
  form.info = Named(bar->addAction(QStringLiteral("Info")), "MnuInfo");
}

void BuildTabs(QWidget* client, FormControls& form) {
  form.tabs = Named(new QTabWidget(client), "SSTab1");
  form.tabs->setGeometry(TwipsRect(120, 240, 12045, 5175));
  form.tabs->setFont(SansSerifFont(8.25));
  std::array<TabPage*, 5> pages{};
  const std::array<const char*, 5> captions = {"FCPU / Solar", "EPS", "TCB / REVODA / Radio", "Magnetometer",
                                               "field strength"};
  // Each page fills its own background with the panel palette.
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i] = new TabPage(form.tabs);
    pages[i]->setPalette(PanelPalette());
    pages[i]->setAutoFillBackground(true);
    form.tabs->addTab(pages[i], QString::fromLatin1(captions[i]));
  }

  // Containers are indexed by ChannelGroup; seven frames and the magnetometer layer fill all eight
  // entries before BuildChannelRows places any row in them.
  RowContainers containers{};
  auto frame = [&](ChannelGroup group, TabPage* page, const char* name, const char* caption, bool grey,
                   QRect rect) {
    containers[static_cast<size_t>(group)] =
        page->Place(Frame(name, QString::fromLatin1(caption), grey), rect);
  };
  frame(ChannelGroup::kFcpu, pages[0], "Frame3", "FCPU", true, TwipsRect(120, 480, 11775, 1935));
  frame(ChannelGroup::kSolar, pages[0], "Frame6", "Solar", true, TwipsRect(120, 2520, 11775, 2535));
  // This frame's caption, "EPS " with its space, is the one not drawn grey.
  frame(ChannelGroup::kEps, pages[1], "Frame2", "EPS ", false, TwipsRect(120, 480, 11775, 4575));
  frame(ChannelGroup::kTcb, pages[2], "Frame4", "TCB", true, TwipsRect(120, 480, 11775, 975));
  frame(ChannelGroup::kRevoda, pages[2], "Frame5", "REVODA", true, TwipsRect(120, 1560, 11775, 1215));
  frame(ChannelGroup::kRadio, pages[2], "Frame7", "Radio", true, TwipsRect(120, 2880, 11775, 1215));
  frame(ChannelGroup::kEpsStates, pages[2], "Frame8", "EPS", true, TwipsRect(120, 4200, 11775, 855));

  // The magnetometer rows stand on the tab itself: a transparent layer over the whole tab control.
  auto* magnetometer_rows = pages[3]->Place(new QWidget, TwipsRect(0, 0, 12045, 5175));
  containers[static_cast<size_t>(ChannelGroup::kMagnetometer)] = magnetometer_rows;
  // The rows are built only after every container exists.
  form.rows = BuildChannelRows(containers);

  // The satellite time label takes the third column of the first row in the EPS states frame.
  form.satellite_time =
      Named(new QLabel(containers[static_cast<size_t>(ChannelGroup::kEpsStates)]), "Label1");
  form.satellite_time->setGeometry(TwipsRect(8160, 360, 2655, 255));
  form.satellite_time->setFont(SansSerifFont(8.25, true));
  form.satellite_time->setPalette(PanelPalette());

  // The sketch and the group chart are children of the magnetometer layer, so they move with it
  // when the page relayouts.
  form.sketch = Named(new OrientationSketch(magnetometer_rows), "Image1");
  form.sketch->setGeometry(TwipsRect(9720, 360, 1890, 3750));
  form.group_chart = Named(new RowChart(magnetometer_rows), "MSChart2");
  form.group_chart->setGeometry(TwipsRect(120, 1680, 9015, 3375));
  // Only the group chart, with its several series, shows a legend.
  form.group_chart->SetLegendVisible(true);

  form.rf_chart = Named(pages[4]->Place(new RowChart, TwipsRect(120, 480, 11775, 4215)), "MSChart3");
  // The check box is built without a parent and with its geometry set, and this Place overload
  // takes that geometry.
  form.rf_complete_pass = pages[4]->Place(
      CheckBox(nullptr, "Check2", QStringLiteral("draw complete pass"), TwipsRect(120, 4800, 2655, 195)));
  form.rf_offset =
      Named(pages[4]->Place(new QScrollBar(Qt::Horizontal), TwipsRect(9480, 4800, 1575, 255)), "HScroll2");
  // The offset runs from 0 to 100 in steps of 10, both by arrow and by page.
  form.rf_offset->setRange(0, 100);
  form.rf_offset->setSingleStep(10);
  form.rf_offset->setPageStep(10);
  form.rf_bars =
      pages[4]->Place(CheckBox(nullptr, "Check3", QStringLiteral("B"), TwipsRect(11400, 4800, 375, 255)));
}

void BuildHistoryFrame(QWidget* client, FormControls& form) {
  form.history_frame = Named(new QGroupBox(client), "Frame1");
  form.history_frame->setGeometry(TwipsRect(120, 5520, 12015, 4575));
  form.history_frame->setFont(SansSerifFont(9.75, true));
  form.history_frame->setPalette(PanelPalette());
  form.history_chart = Named(new RowChart(form.history_frame), "MSChart1");
  form.history_chart->setGeometry(TwipsRect(120, 240, 11775, 4215));
  form.history_chart->setFont(SansSerifFont(8.25));
  form.history_chart->SetLegendVisible(false);
  // "B" stands on the chart's lower right corner.
  form.history_bars =
      CheckBox(form.history_frame, "Check1", QStringLiteral("B"), TwipsRect(11400, 4200, 375, 255));
  // The box stands over the chart's corner; raising it keeps it above the chart.
  form.history_bars->raise();
}

void BuildBottomBar(QWidget* client, FormControls& form) {
  form.screenshot_button = Named(new QPushButton(QStringLiteral("S"), client), "Command1");
  form.screenshot_button->setGeometry(TwipsRect(120, 10200, 495, 315));

  form.status_line = Named(new QLineEdit(client), "Text4");
  form.status_line->setGeometry(TwipsRect(720, 10200, 8655, 285));
  form.status_line->setReadOnly(true);
  form.status_line->setFrame(false);
  QPalette status = PanelPalette();
  // The status line's base is the panel colour, so it reads as text on the panel rather than as a
  // box.
  status.setColor(QPalette::Base, kPanelColour);
  status.setColor(QPalette::Text, kStatusTextColour);
  form.status_line->setPalette(status);

  form.position_text = Named(new QLineEdit(client), "Text2");
  form.position_text->setGeometry(TwipsRect(9720, 10200, 975, 285));
  form.position_text->setReadOnly(true);
  form.position_text->setFrame(false);
  form.position_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette position = PanelPalette();
  position.setColor(QPalette::Base, kPanelColour);
  form.position_text->setPalette(position);

  form.navigator = Named(new QScrollBar(Qt::Horizontal, client), "HScroll1");
  form.navigator->setGeometry(TwipsRect(10800, 10200, 1335, 375));
  // The navigator starts at 1 and disabled; RefreshAfterLoad enables it and sets its maximum.
  form.navigator->setMinimum(1);
  form.navigator->setValue(1);
  form.navigator->setSingleStep(1);
  form.navigator->setPageStep(1);
  form.navigator->setEnabled(false);

  // The bar is hidden until a command shows it.
  form.progress = Named(new QProgressBar(client), "ProgressBar1");
  form.progress->setGeometry(TwipsRect(120, 10680, 12015, 255));
  form.progress->setTextVisible(false);
  form.progress->hide();
}

}  // namespace

FormControls BuildForm(QMainWindow& window) {
  FormControls form;
  window.setObjectName(QStringLiteral("Form1"));
  window.setWindowTitle(QStringLiteral("VORSTA Telemetry Decoder  (QZ9XQ)"));
  // No maximize button: together with the fixed size, the window cannot be resized.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.setFont(SansSerifFont(8.25));
  window.setPalette(PanelPalette());

  auto* client = new QWidget(&window);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
  client->setAutoFillBackground(true);
  window.setCentralWidget(client);
  // The fixed size constraint holds the window at the client area plus the menu bar.
  window.layout()->setSizeConstraint(QLayout::SetFixedSize);

  BuildMenus(window, form);
  auto* line = Named(new QFrame(client), "Line1");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // The separator line runs just under the menu bar, one pixel above 120 twips, two pixels high.
  line->setGeometry(0, TwipsToPixels(120) - 1, TwipsToPixels(13560), 2);
  BuildTabs(client, form);
  BuildHistoryFrame(client, form);
  BuildBottomBar(client, form);
  return form;
}

}  // namespace vorsta
