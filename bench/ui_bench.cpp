// Figures of the window with a full record store (10000 beacons): the load of a KISS log until the
// window is refreshed, and the longest the window's event loop waited meanwhile (a timer ticking every
// millisecond records the longest gap between its ticks), without and with keeping the load in an
// archive file; then a channel selection (history and group chart redrawn) and one navigator step; then
// the pass browser on 2,000 and 20,000 passes: built and shown, ordered by duration, filtered by text.
// "--passes" measures the pass browser only. Runs on the offscreen platform unless another is chosen;
// settings and archive in a temporary folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "stall_probe.h"
#include "support/beacon_encoder.h"
#include "ui/archive_controller.h"
#include "ui/channel_panel.h"
#include "ui/load_controller.h"
#include "ui/main_window.h"
#include "ui/pass_browser.h"
#include "ui/record_navigator.h"

namespace {

constexpr int kBeacons = 10000;
constexpr int64_t kFirstBeaconMs = 1424870710000;  // 2015-02-25 13:25:10 UTC

std::string WriteKissLog(const QString& path) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kBeacons; ++i) {
    const auto stamp = vorsta::EncodeKissTimeStamp(kFirstBeaconMs + int64_t{1000} * i);
    bytes.insert(bytes.end(), stamp.begin(), stamp.end());
    vorsta::BeaconRawValues raw{};
    for (size_t c = 0; c < raw.size(); ++c) raw[c] = static_cast<int64_t>((i * 37 + c * 11) % 2000);
    raw[0] = kFirstBeaconMs / 1000 + i;
    const auto frame = vorsta::EncodeKissFrame(vorsta::EncodeBeaconFrame(raw));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  const std::string local = path.toStdString();
  std::ofstream(local, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return local;
}

struct Figures {
  double median_ms;
  double max_ms;
};

Figures Measure(int repetitions, const std::function<void(int)>& step) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    QElapsedTimer timer;
    timer.start();
    step(i);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

void Print(const char* what, const Figures& figures, double aim_ms) {
  std::printf("%-62s median %8.3f ms  max %8.3f ms  (aim < %g ms)\n", what, figures.median_ms, figures.max_ms,
              aim_ms);
}

// Loads the log until the window shows it and the archive has kept it; the longest stall of each load.
void MeasureLoads(vorsta::MainWindow& window, const QString& log, const char* what) {
  vorsta::test::StallProbe probe(1);
  std::vector<double> stalls;
  const Figures load = Measure(5, [&](int) {
    probe.Start();
    window.OpenLogs({log});
    while (window.Loads().IsRunning() || !window.Archive().IsIdle())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    stalls.push_back(probe.LongestMs());
  });
  Print(what, load, 300);
  std::sort(stalls.begin(), stalls.end());
  std::printf("%-62s median %8.3f ms  max %8.3f ms  (aim < 50 ms)\n",
              "  longest event-loop stall of each load", stalls[stalls.size() / 2], stalls.back());
}

// Passes as a long mission gives them: four a day, a few minutes each, from a handful of stations.
std::vector<vorsta::Pass> MissionPasses(int count) {
  static const char* const kStations[] = {"DK3WN", "OH7SV", "QZ9XQ", "VK5HI", "W1AW"};
  std::vector<vorsta::Pass> passes;
  for (int i = 0; i < count; ++i) {
    vorsta::Pass pass;
    pass.start = kFirstBeaconMs / 1000 + int64_t{i} * 21600 + (i * 7919) % 3600;
    pass.end = pass.start + 120 + (i * 104729) % 600;
    pass.beacons = (pass.end - pass.start) / 5 + 1;
    pass.stations = {kStations[i % 5]};
    if (i % 3 == 0) pass.stations.insert(pass.stations.begin(), "AB1CD");
    pass.sources = 1 + i % 3;
    passes.push_back(std::move(pass));
  }
  return passes;
}

void MeasurePassBrowser(vorsta::MainWindow& window, int count) {
  const std::vector<vorsta::Pass> passes = MissionPasses(count);
  char what[96];
  std::snprintf(what, sizeof what, "pass browser on %d passes: built and shown", count);
  std::unique_ptr<vorsta::PassBrowser> browser;
  const Figures shown = Measure(5, [&](int) {
    browser = std::make_unique<vorsta::PassBrowser>(window.Archive(), &window);
    browser->ShowPasses(passes);
    browser->show();
    browser->Table()->viewport()->repaint();
    QApplication::processEvents();
  });
  Print(what, shown, 100);
  const Figures sorted = Measure(6, [&](int i) {
    browser->Table()->sortByColumn(vorsta::PassTableModel::kDuration,
                                   i % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    browser->Table()->viewport()->repaint();
    QApplication::processEvents();
  });
  Print("  ordered by duration", sorted, 100);
  // The first text filter makes the text of every row; later ones only search it.
  const Figures first = Measure(1, [&](int) {
    browser->TextFilter()->setText(QStringLiteral("w1aw"));
    browser->Table()->viewport()->repaint();
    QApplication::processEvents();
  });
  Print("  first text filter (the rows' text made)", first, 200);
  const Figures filtered = Measure(6, [&](int i) {
    browser->TextFilter()->setText(i % 2 ? QString() : QStringLiteral("oh7sv"));
    browser->Table()->viewport()->repaint();
    QApplication::processEvents();
  });
  Print("  text filter set or cleared", filtered, 100);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("bench.kss"));
  WriteKissLog(log);

  auto session = std::make_unique<vorsta::Session>();
  vorsta::MainWindow window(*session);
  window.Archive().UseSettingsFile(dir.filePath(QStringLiteral("vorsta.ini")));
  window.Archive().SetKeepInArchive(false);
  window.InitChannelCatalogue();
  window.show();
  QApplication::processEvents();

  const bool passes_only = argc > 1 && std::string_view(argv[1]) == "--passes";
  if (passes_only) {
    for (const int count : {2000, 20000}) MeasurePassBrowser(window, count);
    return 0;
  }

  MeasureLoads(window, log, "load of a 10000-beacon KISS log until refreshed");
  std::printf("records loaded: %d\n", session->store.RecordCount());
  const QString archive = dir.filePath(QStringLiteral("archive.sqlite"));
  window.Archive().SetLocationChooser([archive](const QString&) { return std::optional<QString>(archive); });
  window.Archive().ChooseLocation();
  window.Archive().SetKeepInArchive(true);
  MeasureLoads(window, log, "the same, kept in an archive file (the first load new)");

  QScrollBar* navigator = window.Navigator().ScrollBar();
  const Figures step = Measure(2000, [&](int i) {
    navigator->setValue(1 + i % kBeacons);
    QApplication::processEvents();
  });
  Print("navigator step (125 value boxes, repainted)", step, 2);
  // The magnetometer tab in front, so that the group chart is drawn, not left for later.
  window.Channels().setCurrentIndex(vorsta::ChannelPanel::kMagnetometerTab);
  QApplication::processEvents();
  const int channels[] = {26, 121, 89, 117, 0, 112};
  const Figures selection = Measure(24, [&](int i) {
    window.Channels().Selector(channels[i % 6])->click();
    QApplication::processEvents();
  });
  Print("channel selection (history and group chart drawn)", selection, 20);
  for (const int count : {2000, 20000}) MeasurePassBrowser(window, count);

  return 0;
}
