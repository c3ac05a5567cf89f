// A fresh window over a session of its own for each test, its parts reached through the window's
// typed accessors.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "decode/session.h"
#include "ui/bottom_bar.h"
#include "ui/channel_panel.h"
#include "ui/group_chart.h"
#include "ui/history_panel.h"
#include "ui/main_window.h"
#include "ui/rf_tab.h"
#include "ui/row_chart.h"
#include "ui/tnc_session.h"

namespace vorsta::test {

// The window's settings live in a folder of the test's own, "Keep in archive" off unless a test turns
// it on, so that no test writes to the user's settings or archive.
struct WindowUnderTest {
  QTemporaryDir settings_folder;
  Session session;
  MainWindow window{session};

  WindowUnderTest() {
    window.UseSettingsFile(settings_folder.filePath(QStringLiteral("vorsta.ini")));
    window.SetKeepInArchive(false);
    window.InitChannelCatalogue();
  }

  ChannelPanel& Channels() const { return window.Channels(); }
  const WindowMenus& Menus() const { return window.Menus(); }
  QLineEdit* StatusLine() const { return window.Bottom().StatusLine(); }
  QString Status() const { return StatusLine()->text(); }
  QScrollBar* Navigator() const { return Channels().Navigator(); }
  QString PositionText() const { return Channels().PositionText()->text(); }
  QRadioButton* Selector(int channel) const { return Channels().Selector(channel); }
  QLineEdit* ValueBox(int channel) const { return Channels().ValueBox(channel); }
  QString ValueText(int channel) const { return ValueBox(channel)->text(); }
  RowChart* HistoryChart() const { return window.History().Chart(); }
  QString HistoryCaption() const { return window.History().title(); }
  GroupChart* Group() const { return &window.Group(); }
  RowChart* RfChart() const { return window.Rf().Chart(); }
  QString TncState() const { return window.Tnc().StateLine()->text(); }
};

}  // namespace vorsta::test
