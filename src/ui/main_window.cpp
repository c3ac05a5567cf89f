#include "ui/main_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>

#include "export/value_text.h"
#include "ui/row_chart.h"
#include "ui/window_style.h"

namespace vorsta {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      form_(BuildForm(*this)),
      decimal_separator_(RegionalDecimalSeparator()),
      file_chooser_(FileDialogChooser(this)) {
  form_.rows[kStartChannel].selector->setChecked(true);
  setAcceptDrops(true);
  ConnectControls();
}

void MainWindow::ConnectControls() {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    connect(form_.rows[static_cast<size_t>(channel)].selector, &QRadioButton::clicked, this,
            [this, channel] { SelectChannel(channel); });
  }
  connect(form_.navigator, &QScrollBar::valueChanged, this, &MainWindow::OnNavigatorChanged);
  connect(form_.history_bars, &QCheckBox::toggled, this, [this] { PlotChannelHistory(selected_channel_); });
  connect(form_.open_kiss_file, &QAction::triggered, this, &MainWindow::OpenKissFile);
  connect(form_.open_server_log, &QAction::triggered, this, &MainWindow::OpenServerLog);
  connect(form_.open_continuum_file, &QAction::triggered, this, &MainWindow::OpenContinuumFile);
  connect(form_.exit, &QAction::triggered, this, &MainWindow::Exit);
  connect(form_.write_csv_file, &QAction::triggered, this, &MainWindow::WriteCsvFile);
  connect(form_.write_tlm_file, &QAction::triggered, this, &MainWindow::WriteTlmFile);
  connect(form_.write_mag_file, &QAction::triggered, this, &MainWindow::WriteMagFile);
  connect(form_.info, &QAction::triggered, this, &MainWindow::AboutRequested);
  connect(form_.screenshot_button, &QPushButton::clicked, this, &MainWindow::SaveWindowScreenshot);
  connect(form_.rf_complete_pass, &QCheckBox::toggled, this, &MainWindow::PlotRfChart);
  connect(form_.rf_bars, &QCheckBox::toggled, this, &MainWindow::PlotRfChart);
  connect(form_.rf_offset, &QScrollBar::valueChanged, this, &MainWindow::PlotRfChart);
  ConnectLiveControls();
}

void MainWindow::InitChannelCatalogue() {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelInfo& info = kChannelCatalogue[static_cast<size_t>(channel)];
    const ChannelRow& row = form_.rows[static_cast<size_t>(channel)];
    row.selector->setText(QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size())));
    if (info.unit_written) {
      row.unit_label->setText(QString::fromUtf8(info.unit.data(), static_cast<qsizetype>(info.unit.size())));
    }
  }
}

ValueTextStyle MainWindow::TextStyle() const { return {decimal_separator_, &date_formatter_}; }

void MainWindow::ShowRecord(int n) {
  if (n < 1 || n > session_.store.RecordCount()) {
    ClearValueBoxes(0, kChannelCount - 1);
    form_.satellite_time->clear();
    shown_record_ = 0;
    return;
  }
  shown_record_ = n;
  const TelemetryRecord& record = session_.store.Record(n);
  const ValueTextStyle style = TextStyle();
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::string text = ChannelValueText(channel, record.value[static_cast<size_t>(channel)], style);
    form_.rows[static_cast<size_t>(channel)].value_box->setText(QString::fromStdString(text));
  }
  form_.satellite_time->setText(QString::fromStdString(DateText(record.value[0], style)));
}

void MainWindow::ClearValueBoxes(int first, int last) {
  for (int channel = first; channel <= last; ++channel)
    form_.rows[static_cast<size_t>(channel)].value_box->clear();
}

void MainWindow::SetPositionText(int position) {
  const std::string text = "#" + FormatWhole(position) + " / " + FormatWhole(session_.store.RecordCount());
  form_.position_text->setText(QString::fromStdString(text));
}

void MainWindow::OnNavigatorChanged(int position) {
  SetPositionText(position);
  if (position > 0) ShowRecord(position);
}

void MainWindow::SetStatus(const QString& text) {
  form_.status_line->setText(text);
  form_.status_line->setCursorPosition(0);
}

void MainWindow::SetScreenshotButtonVisible(bool visible) { form_.screenshot_button->setVisible(visible); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* display = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(display->availableGeometry().center());
    move(frame.topLeft());
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  screenshot_area_ = centralWidget()->geometry();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  OpenLogs(paths);
}

void MainWindow::Exit() {
  QApplication::closeAllWindows();
  QApplication::quit();
}

}  // namespace vorsta
