// The channel limits of the window: the user's limits.yaml in the configuration folder, else the
// default file installed with the program. A file that is refused, or none at all, leaves the window
// without limits, and the message says so and why: "limits refused: FILE:LINE: reason".
#pragma once

#include <QString>
#include <optional>

#include "limits/channel_limits.h"

namespace vorsta {

struct WindowLimits {
  std::optional<LimitSet> set;  // the file's active set; none: the window works without limits
  QString path;                 // the file read, when there was one
  QString message;              // why there is no set; empty when there is one
};

WindowLimits ReadWindowLimits();

}  // namespace vorsta
