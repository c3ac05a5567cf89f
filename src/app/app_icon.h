// The program's icon, drawn at every size the desktop asks for: the satellite with its panels and
// beacon on a dark blue tile (the same picture as vorsta.svg).
#pragma once

#include <QIcon>

namespace vorsta {

QIcon AppIcon();

}  // namespace vorsta
