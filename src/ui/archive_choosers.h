// How the Archive menu asks the user where the archive is ("Archive location...") and the call sign of
// the station; the window's own dialogs, or a test's stand-in. None: the user cancelled.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "archive/archive.h"

class QWidget;

namespace vorsta {

// current: the archive file in use.
using ArchiveLocationChooser = std::function<std::optional<QString>(const QString& current)>;
// Asks for the call sign of the user's station (current: the one set, empty when none) without holding
// up the window: `answer` is called once, on this thread, with the name typed or none when the user
// declined. Asked again while its question is open, it brings that question to the front instead.
using StationChooser =
    std::function<void(const QString& current, std::function<void(std::optional<QString>)> answer)>;
// Asked before the window closes while beacons wait for the archive server: true to close.
using QuitConfirmer = std::function<bool(const QString& question)>;
// "YYYY-MM-DD hh:mm:ss" of a UTC time.
QString UtcDateTimeText(int64_t unix_seconds);
// One line of the pass list: "2015-02-25 13:25:10 to 13:26:09 UTC, 60 beacons, stations A, B".
QString PassText(const Pass& pass);

// The dialog of an archive file or a server, which tries the location before it is kept (a server given
// connect_timeout_seconds to answer) and creates nothing.
ArchiveLocationChooser ArchiveLocationDialogChooser(QWidget* parent, int connect_timeout_seconds);
// A question for the call sign beside the window (not modal), saying where the receptions carry it.
StationChooser StationDialogChooser(QWidget* parent);
// A Yes / No question, No by default.
QuitConfirmer QuitDialogConfirmer(QWidget* parent);

}  // namespace vorsta
