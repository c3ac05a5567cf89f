/*
 * Sorts the given paths into KISS logs, server logs and continuum files by what RecognizeInput
 * finds in each. Every other file goes into one refusal message.
 */
#include "ui/input_files.h"

#include <QCoreApplication>
#include <QDir>

#include "ingest/log_reader.h"
#include "ui/local_path.h"

namespace vorsta {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(vorsta::InputFiles)
};

}  // namespace

InputFiles SortInputFiles(const QStringList& paths) {
  InputFiles inputs;
  QStringList refused;
  for (const QString& path : paths) {
    // KISS and server logs are kept as local paths; continuum files keep the path exactly as
    // given.
    const std::string local = LocalPath(path);
    const InputRecognition recognised = RecognizeInput(local);
    switch (recognised.kind) {
      case InputKind::kKissLog:
        inputs.kiss_logs.push_back(local);
        break;
      case InputKind::kServerLog:
        inputs.server_logs.push_back(local);
        break;
      case InputKind::kContinuum:
        inputs.continuum_files.append(path);
        break;
      case InputKind::kNone: {
        const QString shown = QDir::toNativeSeparators(path);
        // The recogniser's own error is shown when it gives one; otherwise a general sentence
        // names the file.
        refused.append(recognised.error.empty()
                           ? Texts::tr("%1 is no KISS log, server log or continuum file").arg(shown)
                           : shown + QStringLiteral(": ") + FromLocal(recognised.error));
        break;
      }
    }
  }
  // Only the KISS logs are re-sorted; the other lists keep the order given.
  SortKissPaths(inputs.kiss_logs);
  // For example, two refused files give "a: reason; b: reason - not opened".
  if (!refused.isEmpty()) inputs.refusal = refused.join(QStringLiteral("; ")) + Texts::tr(" - not opened");
  return inputs;
}

}  // namespace vorsta
