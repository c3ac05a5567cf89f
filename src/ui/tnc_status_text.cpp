/*
 * Turns a TncStatus into the one line shown for a live session. It starts with a phrase for the
 * connection phase, then adds the beacon count, any dropped records with the store's capacity, and
 * either the log path or the log error. Each piece is translated on its own under the
 * vorsta::TncStatusText context.
 */
#include "ui/tnc_status_text.h"

#include <QCoreApplication>

#include "decode/record_store.h"
#include "export/value_text.h"
#include "ui/local_path.h"

namespace vorsta {

namespace {

// Gives tr() under the TncStatusText context without needing a QObject.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::TncStatusText)
};

QString Whole(double value) { return QString::fromStdString(FormatWhole(value)); }

}  // namespace

QString TncStatusText(const TncStatus& status) {
  QString text;
  switch (status.phase) {
    case TncPhase::kConnecting:
      text = Texts::tr("connecting to %1").arg(FromLocal(status.endpoint));
      break;
    case TncPhase::kConnected:
      // While connected, the address reached is shown; when it is empty, the endpoint as chosen is
      // shown instead.
      text = Texts::tr("connected to %1")
                 .arg(FromLocal(status.address.empty() ? status.endpoint : status.address));
      break;
    case TncPhase::kWaitingToRetry:
      text = (status.connection_lost ? Texts::tr("connection lost: %1; retry in %2 s")
                                     : Texts::tr("no connection: %1; retry in %2 s"))
                 .arg(FromLocal(status.reason), Whole(status.retry_seconds));
      break;
    case TncPhase::kDisconnected:
      text = Texts::tr("disconnected from %1").arg(FromLocal(status.endpoint));
      break;
  }
  // Only exactly 1 takes the singular, so 0 reads "0 beacons".
  text += (status.beacons == 1 ? Texts::tr(" - %1 beacon") : Texts::tr(" - %1 beacons"))
              .arg(Whole(status.beacons));
  if (status.dropped > 0) {
    text += Texts::tr(", %1 dropped (the window holds at most %2 records)")
                .arg(QString::number(status.dropped), Whole(RecordStore::kCapacity));
  }
  // An empty log_error means the log is still being written, so its path is shown.
  if (status.log_error.empty()) {
    text += Texts::tr(" - log %1").arg(FromLocal(status.log_path));
  } else {
    text += Texts::tr(" - %1; recording stopped").arg(FromLocal(status.log_error));
  }
  return text;
}

}  // namespace vorsta
