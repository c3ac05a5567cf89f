// vorsta: the telemetry decoder's window. Logs named on the command line are opened at start;
// --screenshot FILE saves a picture of the window after they are read and ends the program.
#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "app/app_icon.h"
#include "app/info_box.h"
#include "app/startup.h"
#include "ui/main_window.h"

int main(int argc, char** argv) try {
  // A peer that went away (a TNC that closed its socket) fails a write, no more.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vorsta"));
  QApplication::setApplicationVersion(QStringLiteral("1.5"));
  QApplication::setWindowIcon(vorsta::AppIcon());

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("VORSTA Telemetry Decoder"));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a PNG of the window to <file> after loading, then end."), QStringLiteral("file"));
  parser.addOption(screenshot);
  parser.addPositionalArgument(
      QStringLiteral("logs"),
      QStringLiteral("KISS logs (.kss) and server logs to open, continuum files (.csv) to merge."),
      QStringLiteral("[logs...]"));
  parser.process(app);

  auto session = std::make_unique<vorsta::Session>();
  vorsta::MainWindow window(*session);
  vorsta::RunStartup(window, vorsta::DefaultStartupFolders());
  QPointer<vorsta::InfoBox> info_box;
  QObject::connect(&window, &vorsta::MainWindow::AboutRequested, &window,
                   [&info_box, &window] { vorsta::ShowInfoBox(info_box, &window); });
  window.show();

  const QStringList logs = parser.positionalArguments();
  const QString screenshot_path = parser.value(screenshot);
  int exit_code = 0;
  QTimer::singleShot(0, &window, [&] {
    if (!logs.isEmpty()) window.OpenLogs(logs);
    if (screenshot_path.isEmpty()) return;
    if (!window.grab().save(screenshot_path, "PNG")) {
      std::fprintf(stderr, "vorsta: could not save the screenshot %s\n", qPrintable(screenshot_path));
      exit_code = 1;
    }
    QApplication::quit();
  });
  const int loop_result = QApplication::exec();
  return exit_code != 0 ? exit_code : loop_result;
} catch (const std::bad_alloc&) {
  std::fputs("vorsta: out of memory\n", stderr);
  return 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "vorsta: %s\n", error.what());
  return 1;
} catch (...) {
  std::fputs("vorsta: unexpected error\n", stderr);
  return 1;
}
