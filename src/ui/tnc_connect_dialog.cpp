/*
 * Loads and saves the connect settings under three QSettings keys, falling back to defaults for
 * whatever was never stored, and shows them in a dialog of host, port and folder fields. The
 * dialog's accept() checks the fields through Chosen(), which normalises them, and keeps the
 * dialog open with a message when the host is empty or the folder is missing.
 * TncConnectDialogChooser joins these: each call reads the stored settings, runs the dialog
 * modally and saves only what the user confirmed.
 */
#include "ui/tnc_connect_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "ui/output_folder.h"

namespace vorsta {

namespace {

// direwolf serves KISS over TCP on this port unless its configuration says otherwise.
constexpr int kDefaultPort = 8001;
const char kDefaultHost[] = "127.0.0.1";

const char kHostKey[] = "tnc/host";
const char kPortKey[] = "tnc/port";
const char kFolderKey[] = "tnc/log_folder";

// Trims the host and strips one pair of enclosing brackets, so "[::1]" becomes "::1" and "[]"
// becomes empty, which accept() then refuses; a lone or unmatched bracket is left as typed.
QString HostWithoutBrackets(QString host) {
  host = host.trimmed();
  if (host.size() >= 2 && host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
    host = host.mid(1, host.size() - 2);
  return host;
}

}  // namespace

TncConnectSettings LoadTncConnectSettings(const QSettings& settings, const QString& default_log_folder) {
  TncConnectSettings loaded;
  loaded.endpoint.host = settings.value(QString::fromLatin1(kHostKey), QString::fromLatin1(kDefaultHost))
                             .toString()
                             .toStdString();
  bool port_ok = false;
  // toInt fails on a non-numeric stored value; in that case, or for 0, a negative number or one
  // above 65535, the default port is used, so the cast to uint16_t never wraps (70000 would
  // otherwise become 4464).
  const int port = settings.value(QString::fromLatin1(kPortKey), kDefaultPort).toInt(&port_ok);
  loaded.endpoint.port = static_cast<uint16_t>(port_ok && port >= 1 && port <= 65535 ? port : kDefaultPort);
  loaded.log_folder = settings.value(QString::fromLatin1(kFolderKey)).toString();
  // An empty or missing stored folder falls back to the caller's default rather than to an empty
  // path.
  if (loaded.log_folder.isEmpty()) loaded.log_folder = default_log_folder;
  return loaded;
}

void SaveTncConnectSettings(QSettings& settings, const TncConnectSettings& chosen) {
  settings.setValue(QString::fromLatin1(kHostKey), QString::fromStdString(chosen.endpoint.host));
  settings.setValue(QString::fromLatin1(kPortKey), static_cast<int>(chosen.endpoint.port));
  settings.setValue(QString::fromLatin1(kFolderKey), chosen.log_folder);
}

TncConnectDialog::TncConnectDialog(const TncConnectSettings& initial, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TncConnectDialog"));
  setWindowTitle(tr("Connect to TNC"));

  host_ = new QLineEdit(QString::fromStdString(initial.endpoint.host));
  host_->setObjectName(QStringLiteral("TncHost"));
  port_ = new QSpinBox;
  port_->setObjectName(QStringLiteral("TncPort"));
  port_->setRange(1, 65535);
  port_->setValue(initial.endpoint.port);
  folder_ = new QLineEdit(QDir::toNativeSeparators(initial.log_folder));
  folder_->setObjectName(QStringLiteral("TncLogFolder"));
  folder_->setMinimumWidth(320);
  auto* browse = new QPushButton(tr("Browse..."));
  browse->setObjectName(QStringLiteral("TncBrowse"));
  connect(browse, &QPushButton::clicked, this, &TncConnectDialog::BrowseForFolder);
  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_);
  folder_row->addWidget(browse);

  auto* form = new QFormLayout;
  form->addRow(tr("KISS TCP host:"), host_);
  form->addRow(tr("Port:"), port_);
  form->addRow(tr("Log folder:"), folder_row);

  auto* hint =
      new QLabel(tr("Every byte received is recorded to vorsta_live_YYYYMMDD_hhmmss.kss (UTC start time)."));
  hint->setWordWrap(true);
  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("TncMessage"));
  message_->setWordWrap(true);
  QPalette warning = message_->palette();
  warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
  message_->setPalette(warning);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("Connect"));
  // Connecting to the overridden accept() means the Connect button cannot close the dialog while
  // the fields are invalid.
  connect(buttons, &QDialogButtonBox::accepted, this, &TncConnectDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TncConnectDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(message_);
  layout->addWidget(buttons);
}

// Reads the fields afresh on each call; the folder is trimmed and turned back into '/' separators,
// so a path typed in native form matches the form that is saved.
TncConnectSettings TncConnectDialog::Chosen() const {
  TncConnectSettings chosen;
  chosen.endpoint.host = HostWithoutBrackets(host_->text()).toStdString();
  chosen.endpoint.port = static_cast<uint16_t>(port_->value());
  chosen.log_folder = QDir::fromNativeSeparators(folder_->text().trimmed());
  return chosen;
}

void TncConnectDialog::accept() {
  const TncConnectSettings chosen = Chosen();
  if (chosen.endpoint.host.empty()) {
    message_->setText(tr("Name the host of the KISS TCP server, for example 127.0.0.1."));
    host_->setFocus();
    return;
  }
  // An empty folder is refused before QFileInfo is asked, and a path that names a file rather than
  // a directory fails isDir() as well.
  if (chosen.log_folder.isEmpty() || !QFileInfo(chosen.log_folder).isDir()) {
    message_->setText(tr("The folder \"%1\" does not exist: choose the folder for the KISS log.")
                          .arg(QDir::toNativeSeparators(chosen.log_folder)));
    folder_->setFocus();
    return;
  }
  QDialog::accept();
}

void TncConnectDialog::BrowseForFolder() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, tr("Folder for the KISS log"), Chosen().log_folder);
  if (!folder.isEmpty()) folder_->setText(QDir::toNativeSeparators(folder));
}

TncConnectChooser TncConnectDialogChooser(QWidget* parent, std::function<QString()> output_folder) {
  return [parent, output_folder = std::move(output_folder)]() -> std::optional<TncConnectSettings> {
    // A fresh QSettings object on each call, so every dialog sees what the previous one saved.
    QSettings settings(QStringLiteral("vorsta"), QStringLiteral("vorsta"));
    // output_folder is called anew each time, so a folder the window changes after this chooser
    // was built is the one offered.
    TncConnectDialog dialog(LoadTncConnectSettings(settings, OutputFolderForWriting(output_folder())),
                            parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const TncConnectSettings chosen = dialog.Chosen();
    // Saving happens only after acceptance, so a cancelled dialog leaves the remembered settings
    // unchanged.
    SaveTncConnectSettings(settings, chosen);
    return chosen;
  };
}

}  // namespace vorsta
