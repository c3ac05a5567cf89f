#include "ui/window_menus.h"

#include <QMenuBar>

namespace vorsta {

namespace {

QAction* Item(QMenu* menu, const char* name, const char* caption, QKeySequence keys = {}) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  return action;
}

}  // namespace

WindowMenus BuildWindowMenus(QMainWindow& window) {
  WindowMenus menus;
  QMenuBar* bar = window.menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("MnuFile"));
  menus.open_kiss_file = Item(file, "MenuFileOpen", "Open &Kiss File", QKeySequence::Open);
  menus.open_server_log =
      Item(file, "MnuOpenServerLog", "Open &Serverlog", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  menus.open_continuum_file = Item(file, "MnuOpenContFile", "Open &Continuum File");
  menus.clear_rf_data = Item(file, "MnuClearRfData", "Clear &RF data");
  file->addSeparator();
  menus.go_to_record = Item(file, "MnuGoToRecord", "&Go to record...", QKeySequence(Qt::CTRL | Qt::Key_G));
  file->addSeparator();
  menus.connect_tnc = Item(file, "MnuConnectTnc", "Connect to &TNC...");
  menus.disconnect_tnc = Item(file, "MnuDisconnectTnc", "&Disconnect");
  menus.disconnect_tnc->setEnabled(false);
  file->addSeparator();
  menus.exit = Item(file, "MenuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));
  QMenu* tlm = bar->addMenu(QStringLiteral("&TLM File"));
  tlm->setObjectName(QStringLiteral("MnuSettings"));
  menus.write_csv_file = Item(tlm, "WriteCSVFile", "Write &CSV File");
  menus.write_tlm_file = Item(tlm, "WriteTLMFile", "Write &TLM File");
  menus.write_mag_file = Item(tlm, "MnuWriteMagFile", "Write &Mag File");
  QMenu* archive = bar->addMenu(QStringLiteral("&Archive"));
  archive->setObjectName(QStringLiteral("MnuArchive"));
  menus.archive_passes = Item(archive, "MnuArchivePasses", "&Passes...");
  archive->addSeparator();
  menus.keep_in_archive = Item(archive, "MnuKeepInArchive", "&Keep in archive");
  menus.keep_in_archive->setCheckable(true);
  menus.archive_location = Item(archive, "MnuArchiveLocation", "Archive &location...");
  menus.info = bar->addAction(QStringLiteral("&Info"));
  menus.info->setObjectName(QStringLiteral("MnuInfo"));
  return menus;
}

}  // namespace vorsta
