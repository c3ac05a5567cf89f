/*
 * Gathers the actions owned by the load, navigator, TNC, share, export and archive controllers
 * into a WindowMenus record. It then lays them out in the main window's menu bar: a File menu, a
 * TLM File menu, an Archive menu, and an Info action placed on the bar itself. Only Exit and Info
 * are created here; every other action comes from its owner. Menus and the two created actions get
 * object names, so they can be found by objectName.
 */
#include "ui/window_menus.h"

#include <QCoreApplication>
#include <QMenuBar>

#include "ui/archive_controller.h"
#include "ui/export_commands.h"
#include "ui/load_controller.h"
#include "ui/record_navigator.h"
#include "ui/share_controller.h"
#include "ui/tnc_session.h"

namespace vorsta {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::WindowMenus)
};

// Adds a menu to the bar under the given caption and gives it the Latin-1 name as its object name.
QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

WindowMenus BuildWindowMenus(QMainWindow& window, const MenuOwners& owners) {
  WindowMenus menus;
  // The actions are collected first, so the returned record holds every one of them alongside the
  // menus that show them.
  menus.open_kiss_file = owners.loads.OpenKissFileAction();
  menus.open_server_log = owners.loads.OpenServerLogAction();
  menus.open_continuum_file = owners.loads.OpenContinuumFileAction();
  menus.clear_rf_data = owners.loads.ClearRfDataAction();
  menus.go_to_record = owners.navigator.GoToRecordAction();
  menus.connect_tnc = owners.tnc.ConnectAction();
  menus.disconnect_tnc = owners.tnc.DisconnectAction();
  menus.share_frames = owners.share.ShareAction();
  menus.share_settings = owners.share.SettingsAction();
  menus.write_csv_file = owners.exports.WriteCsvAction();
  menus.write_tlm_file = owners.exports.WriteTlmAction();
  menus.write_mag_file = owners.exports.WriteMagAction();
  menus.archive_passes = owners.archive.PassesAction();
  menus.keep_in_archive = owners.archive.KeepAction();
  menus.archive_location = owners.archive.LocationAction();
  menus.archive_station = owners.archive.StationAction();

  QMenuBar* bar = window.menuBar();
  QMenu* file = Menu(bar, "MnuFile", Texts::tr("&File"));
  // Separators split the File menu into loading, record navigation, live TNC and sharing, and
  // Exit.
  file->addActions(
      {menus.open_kiss_file, menus.open_server_log, menus.open_continuum_file, menus.clear_rf_data});
  file->addSeparator();
  file->addAction(menus.go_to_record);
  file->addSeparator();
  file->addActions({menus.connect_tnc, menus.disconnect_tnc, menus.share_frames, menus.share_settings});
  file->addSeparator();
  // Exit is created here with Ctrl+Q as its shortcut; no handler is connected to it in this
  // function.
  menus.exit = file->addAction(Texts::tr("E&xit"));
  menus.exit->setObjectName(QStringLiteral("MenuFileExit"));
  menus.exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QMenu* tlm = Menu(bar, "MnuSettings", Texts::tr("&TLM File"));
  tlm->addActions({menus.write_csv_file, menus.write_tlm_file, menus.write_mag_file});
  QMenu* archive = Menu(bar, "MnuArchive", Texts::tr("&Archive"));
  archive->addAction(menus.archive_passes);
  archive->addSeparator();
  archive->addActions({menus.keep_in_archive, menus.archive_location, menus.archive_station});
  // Info is an action placed directly on the menu bar rather than in a menu, so a single click
  // triggers it.
  menus.info = bar->addAction(Texts::tr("&Info"));
  menus.info->setObjectName(QStringLiteral("MnuInfo"));
  return menus;
}

}  // namespace vorsta
