// The KISS log of a live session: "vorsta_live_YYYYMMDD_hhmmss.kss" after the UTC time the session
// started, in the chosen folder; "_2", "_3" ... before ".kss" when that name is taken, so a log is
// never continued by another session.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace vorsta {

// The file name for a session started at unix_seconds (UTC); "vorsta_live.kss" outside years 1..9999.
std::string LiveLogFileName(int64_t unix_seconds);

// folder/LiveLogFileName, or the first of its numbered variants that does not exist yet.
QString NewLiveLogPath(const QString& folder, int64_t unix_seconds);

}  // namespace vorsta
