// A fresh window over a session of its own for each test, its parts reached through the window's
// typed accessors.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "decode/session.h"
#include "ui/archive_controller.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/export_commands.h"
#include "ui/group_chart.h"
#include "ui/history_panel.h"
#include "ui/load_controller.h"
#include "ui/main_window.h"
#include "ui/pass_browser.h"
#include "ui/record_navigator.h"
#include "ui/rf_tab.h"
#include "ui/row_chart.h"
#include "ui/tnc_session.h"

namespace vorsta::test {

// The window's settings, its spool and what it writes live in folders of the test's own, "Keep in archive"
// off unless a test turns it on, so that no test writes to the user's settings, documents or archive. Loads
// and the archive answer on threads of their own: a test waits for them with WaitIdle().
struct WindowUnderTest {
  QTemporaryDir settings_folder;
  QTemporaryDir output_folder;
  QTemporaryDir spool_folder;
  Session session;
  MainWindow window{session};

  WindowUnderTest() {
    window.SetOutputFolder(output_folder.path());
    // No test is asked for the station unless it says so: none is set, receptions keep "unknown".
    window.Archive().SetStationChooser([](const QString&, auto answer) { answer(std::nullopt); });
    window.Archive().UseSettingsFile(settings_folder.filePath(QStringLiteral("vorsta.ini")));
    window.Archive().UseSpoolFolder(spool_folder.path());
    window.Archive().SetKeepInArchive(false);
    window.InitChannelCatalogue();
  }

  ChannelPanel& Channels() const { return window.Channels(); }
  const WindowMenus& Menus() const { return window.Menus(); }
  QLineEdit* StatusLine() const { return window.Bottom().StatusLine(); }
  QString Status() const { return StatusLine()->text(); }
  QString OutputPath(const QString& name) const { return output_folder.filePath(name); }
  QScrollBar* Navigator() const { return window.Navigator().ScrollBar(); }
  QString PositionText() const { return window.Navigator().PositionText()->text(); }
  QRadioButton* Selector(int channel) const { return Channels().Selector(channel); }
  QLineEdit* ValueBox(int channel) const { return Channels().ValueBox(channel); }
  QString ValueText(int channel) const { return ValueBox(channel)->text(); }
  RowChart* HistoryChart() const { return window.History().Chart(); }
  QString HistoryCaption() const { return window.History().title(); }
  GroupChart* Group() const { return &window.Group(); }
  RowChart* RfChart() const { return window.Rf().Chart(); }
  QString TncState() const { return window.Bottom().LiveState()->text(); }

  // "Passes...": the pass browser once it has read the archive's passes; null when the archive did not
  // answer in time.
  PassBrowser* ShowPasses(int timeout_ms = 30000) const {
    Menus().archive_passes->trigger();
    if (!WaitIdle(timeout_ms)) return nullptr;
    return window.Archive().Browser();
  }
  // Opens the pass of a row of the browser with Enter, as the user does.
  static void OpenRow(PassBrowser& browser, int row) {
    browser.Table()->setCurrentIndex(browser.Shown().index(row, 0));
    QTest::keyClick(browser.Table(), Qt::Key_Return);
  }

  // No load runs and the archive has answered what it was asked, its beacons kept.
  [[nodiscard]] bool WaitIdle(int timeout_ms = 30000) const {
    return QTest::qWaitFor([this] { return !window.Loads().IsRunning() && window.Archive().IsIdle(); },
                           timeout_ms);
  }
};

}  // namespace vorsta::test
