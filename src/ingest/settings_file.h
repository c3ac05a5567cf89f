// The user's settings file that the window keeps with QSettings ("vorsta", "vorsta"): an INI text of
// [group] sections and key=value lines in QSettings' own quoting. One value is read or written at a
// time; a write keeps every other line of the file byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ingest/output_file.h"

namespace vorsta {

// $XDG_CONFIG_HOME/vorsta/vorsta.conf, else $HOME/.config/vorsta/vorsta.conf (either given empty or
// null counts as unset), where QSettings keeps it; empty when neither is set.
std::string UserSettingsPath(const char* xdg_config_home, const char* home);
std::string UserSettingsPath();

struct SettingRead {
  bool ok = false;
  std::string error;                 // the file could not be read, or the value is not one text
  std::optional<std::string> value;  // none: no such file, group or key
};

// Why the settings file cannot be read (not a regular file: a FIFO would hold a reader until some
// writer came; no access; too large); empty when it can, or when there is none yet.
std::string SettingsFileProblem(const std::string& path);

// The value of `key` in [group] (the last one when the file gives it twice), unquoted and unescaped as
// QSettings reads it. A list of texts (commas outside quotes) is an error.
SettingRead ReadSetting(const std::string& path, std::string_view group, std::string_view key);

// Sets `key` in [group] to the value (text without control characters), written as QSettings writes
// it: the key's line is replaced (further lines of the same key go), or added at the end of its group,
// or a new group is added at the end. The folder and the file are made when missing; the file is
// replaced safely (see OutputFile).
WriteResult WriteSetting(const std::string& path, std::string_view group, std::string_view key,
                         std::string_view value);

// The value as it stands after "key=" in the file.
std::string EncodeSettingValue(std::string_view value);
// The text of a value as it stands after "key=" (its line continuations joined); none for a list.
std::optional<std::string> DecodeSettingValue(std::string_view encoded);

}  // namespace vorsta
