// vorsta: the telemetry decoder's window. Logs named on the command line are opened at start;
// --screenshot FILE saves a picture of the whole window at its designed size after they are read (on the
// tab --tab names) and ends the program; a load that fails then is an error. A picture keeps nothing in
// the archive.
#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "app/app_icon.h"
#include "app/info_box.h"
#include "app/startup.h"
#include "ingest/settings_file.h"
#include "ui/archive_controller.h"
#include "ui/bottom_bar.h"
#include "ui/load_controller.h"
#include "ui/local_path.h"
#include "ui/main_window.h"
#include "vorsta_version.h"

namespace {

// The options and arguments of the window, for both readings of the command line.
void DescribeCommandLine(QCommandLineParser& parser, const QCommandLineOption& screenshot,
                         const QCommandLineOption& tab) {
  parser.setApplicationDescription(QCoreApplication::translate("main", "VORSTA Telemetry Decoder"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(screenshot);
  parser.addOption(tab);
  parser.addPositionalArgument(
      QStringLiteral("logs"),
      QCoreApplication::translate(
          "main", "KISS logs and server logs to open, continuum files to merge, each known by its content."),
      QStringLiteral("[logs...]"));
}

// --version and --help are answered before the QApplication exists, so that they need no display. Qt's own
// options (-platform ...) are unknown here; their errors are left to the full reading after QApplication.
// True when one of them was answered.
bool AnswerVersionOrHelp(int argc, char** argv, const QCommandLineOption& screenshot,
                         const QCommandLineOption& tab) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  QCommandLineParser parser;
  DescribeCommandLine(parser, screenshot, tab);
  parser.parse(args);
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("vorsta %.*s\n", static_cast<int>(vorsta::kVersion.size()), vorsta::kVersion.data());
    return true;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    // Without an application object Qt cannot know the program's name for the usage line.
    QString help = parser.helpText();
    help.replace(QStringLiteral("<executable_name>"),
                 args.isEmpty() ? QStringLiteral("vorsta") : args.first());
    std::fputs(qPrintable(help), stdout);
    return true;
  }
  return false;
}

// Whether the window has a display to open on: an X11 or Wayland session, or a platform named by
// QT_QPA_PLATFORM or Qt's -platform option (offscreen needs none). Without one Qt aborts, which a user
// reads as a crash.
bool HasDisplay(int argc, char** argv) {
#ifdef Q_OS_LINUX
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(name)) return true;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  }
  return false;
#else
  (void)argc;
  (void)argv;
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) try {
  // A peer that went away (a TNC that closed its socket) fails a write, no more.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication::setApplicationName(QStringLiteral("vorsta"));
  QApplication::setApplicationVersion(
      QString::fromUtf8(vorsta::kVersion.data(), static_cast<qsizetype>(vorsta::kVersion.size())));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QCoreApplication::translate("main", "Save a PNG of the window to <file> after loading, then end."),
      QStringLiteral("file"));
  const QCommandLineOption tab(
      QStringLiteral("tab"),
      QCoreApplication::translate("main", "The tab on display at start, by its caption (\"Trend\")."),
      QStringLiteral("caption"));
  if (AnswerVersionOrHelp(argc, argv, screenshot, tab)) return 0;
  if (!HasDisplay(argc, argv)) {
    std::fputs(qPrintable(QCoreApplication::translate(
                   "main",
                   "vorsta: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "QT_QPA_PLATFORM=offscreen runs it without one\n")),
               stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setWindowIcon(vorsta::AppIcon());
  QCommandLineParser parser;
  DescribeCommandLine(parser, screenshot, tab);
  parser.process(app);

  // QSettings would open a FIFO in the place of the user's settings file and wait for a writer for ever:
  // such a file is left alone, and this run keeps its settings in a folder of its own, which goes with it.
  const std::string settings_problem = vorsta::SettingsFileProblem(vorsta::UserSettingsPath());
  std::optional<QTemporaryDir> own_settings;
  if (!settings_problem.empty()) {
    own_settings.emplace();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own_settings->path());
  }

  auto session = std::make_unique<vorsta::Session>();
  vorsta::MainWindow window(*session);
  vorsta::RunStartup(window, vorsta::DefaultStartupFolders());
  if (!settings_problem.empty()) {
    const QString said = window.Bottom().StatusLine()->text();
    window.Bottom().SetStatus(QCoreApplication::translate("main", "settings not kept: %1")
                                  .arg(vorsta::FromLocal(settings_problem)) +
                              (said.isEmpty() ? QString() : QStringLiteral("; ") + said));
  }
  QPointer<vorsta::InfoBox> info_box;
  QObject::connect(&window, &vorsta::MainWindow::AboutRequested, &window,
                   [&info_box, &window] { vorsta::ShowInfoBox(info_box, &window); });
  const QString screenshot_path = parser.value(screenshot);
  if (parser.isSet(tab) && !window.ShowTab(parser.value(tab))) {
    std::fprintf(
        stderr, "%s\n",
        qPrintable(QCoreApplication::translate("main", "vorsta: there is no tab %1; the tabs are: %2")
                       .arg(parser.value(tab), window.TabCaptions().join(QStringLiteral(", ")))));
    return 1;
  }
  if (screenshot_path.isEmpty()) {
    window.show();
    // Beacons an earlier session could not keep, waiting in the spool.
    window.Archive().KeepSpool();
  } else {
    window.Archive().KeepNothingInThisRun();
    window.ShowAtDesignedSize();
  }

  const QStringList logs = parser.positionalArguments();
  int exit_code = 0;
  // The picture is taken once the logs are read and the archive has answered what it was asked, and
  // the window has stayed so for a few ticks: the charts replot on a later turn of the event loop.
  QTimer settled;
  settled.setInterval(50);
  int quiet_ticks = 0;
  QObject::connect(&settled, &QTimer::timeout, &window, [&] {
    if (window.Loads().IsRunning() || !window.Archive().IsIdle()) {
      quiet_ticks = 0;
      return;
    }
    if (++quiet_ticks < 3) return;
    settled.stop();
    if (const QString& problem = window.Loads().LastProblem(); !problem.isEmpty()) {
      std::fprintf(stderr, "vorsta: %s\n", qPrintable(problem));
      exit_code = 1;
    } else if (!window.grab().save(screenshot_path, "PNG")) {
      std::fprintf(stderr, "%s\n",
                   qPrintable(QCoreApplication::translate("main", "vorsta: could not save the screenshot %1")
                                  .arg(screenshot_path)));
      exit_code = 1;
    }
    QApplication::quit();
  });
  QTimer::singleShot(0, &window, [&] {
    if (!logs.isEmpty()) window.OpenLogs(logs);
    if (!screenshot_path.isEmpty()) settled.start();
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
