#include "ui/window_limits.h"

#include <QCoreApplication>

#include "limits/limits_location.h"
#include "ui/local_path.h"

namespace vorsta {

WindowLimits ReadWindowLimits() {
  const LimitsRead read = LoadLimits(std::nullopt);
  WindowLimits limits;
  limits.path = FromLocal(read.path);
  if (read.limits) {
    limits.set = read.limits->Active();
  } else {
    // A file that was found is refused; else there was none to read.
    limits.message = (read.path.empty() ? QCoreApplication::translate("WindowLimits", "limits not used: %1")
                                        : QCoreApplication::translate("WindowLimits", "limits refused: %1"))
                         .arg(FromLocal(read.error));
  }
  return limits;
}

}  // namespace vorsta
