#include "ingest/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ingest/block_file.h"

namespace vorsta {

namespace {

// A settings file holds a few dozen lines; anything far larger is not one.
constexpr size_t kLargestSettingsFile = 4 * 1024 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A line of the file: its text without the line end, and where it and the next line begin.
struct Line {
  std::string_view text;
  size_t begin = 0;
  size_t next = 0;
};

std::vector<Line> SplitLines(std::string_view file) {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < file.size()) {
    const size_t end = file.find('\n', begin);
    const size_t next = end == std::string_view::npos ? file.size() : end + 1;
    std::string_view text = file.substr(begin, (end == std::string_view::npos ? file.size() : end) - begin);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({text, begin, next});
    begin = next;
  }
  return lines;
}

// An odd number of backslashes at the end continues the value on the next line.
bool ContinuesOnNextLine(std::string_view text) {
  size_t backslashes = 0;
  while (backslashes < text.size() && text[text.size() - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// Where one key's line (with its continuation lines) lies, and its value as the file writes it.
struct KeyLines {
  size_t first = 0;
  size_t last = 0;  // the last of its lines
  std::string encoded;
};

struct GroupLayout {
  std::vector<KeyLines> keys;  // every line of the key in the group, in file order
  bool group_found = false;
  size_t group_last_content = 0;  // the group's header, or its last line that is not blank
};

std::optional<std::string_view> GroupName(std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const size_t close = trimmed.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trimmed.substr(1, close - 1);
}

GroupLayout Locate(const std::vector<Line>& lines, std::string_view group, std::string_view key) {
  GroupLayout layout;
  bool in_group = false;
  bool first_group = false;  // new keys go to the first section of the group
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = Trim(lines[i].text);
    if (const auto name = GroupName(trimmed)) {
      in_group = *name == group;
      first_group = in_group && !layout.group_found;
      if (first_group) {
        layout.group_found = true;
        layout.group_last_content = i;
      }
      continue;
    }
    if (!in_group || trimmed.empty()) continue;
    if (first_group) layout.group_last_content = i;
    if (trimmed.front() == ';' || trimmed.front() == '#') continue;
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || Trim(trimmed.substr(0, equals)) != key) continue;
    KeyLines found{i, i, std::string(trimmed.substr(equals + 1))};
    while (ContinuesOnNextLine(found.encoded) && found.last + 1 < lines.size()) {
      found.encoded.pop_back();
      found.encoded += lines[++found.last].text;
    }
    i = found.last;
    if (first_group) layout.group_last_content = i;
    layout.keys.push_back(std::move(found));
  }
  return layout;
}

// The file's text, or none when it does not exist. Only a regular file is read: a FIFO in its place
// would hold the program until some writer came.
std::optional<std::string> ReadSettingsText(const std::string& path, std::string& error) {
  WholeFileRead read = ReadWholeRegularFile(path, kLargestSettingsFile);
  if (read.missing) return std::nullopt;
  if (!read.ok) {
    error = read.error;
    return std::nullopt;
  }
  return std::move(read.text);
}

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// One escape after a backslash at text[i]; i ends on its last character. An unknown escape stands for
// nothing, as QSettings reads it.
void AppendEscape(std::string_view text, size_t& i, std::string& out) {
  const char c = text[i];
  static constexpr std::string_view kLetters = "abfnrtv";
  static constexpr std::string_view kControls = "\a\b\f\n\r\t\v";
  if (const size_t letter = kLetters.find(c); letter != std::string_view::npos) {
    out.push_back(kControls[letter]);
  } else if (c == '\\' || c == '"' || c == '\'' || c == '?') {
    out.push_back(c);
  } else if (c == 'x') {
    unsigned code = 0;
    int digits = 0;
    while (digits < 4 && i + 1 < text.size() && HexValue(text[i + 1]) >= 0) {
      code = code * 16 + static_cast<unsigned>(HexValue(text[++i]));
      ++digits;
    }
    if (digits > 0) AppendUtf8(out, code);
  } else if (c >= '0' && c <= '7') {
    unsigned code = static_cast<unsigned>(c - '0');
    for (int digits = 1; digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
         ++digits) {
      code = code * 8 + static_cast<unsigned>(text[++i] - '0');
    }
    AppendUtf8(out, code);
  }
}

// QSettings' own marks for values that are not plain texts, and the escaped "@" of one that is.
std::string Unmarked(std::string_view text) {
  if (text.starts_with("@@")) return std::string(text.substr(1));
  for (const std::string_view mark : {std::string_view("@String("), std::string_view("@ByteArray(")}) {
    if (text.starts_with(mark) && text.ends_with(')')) {
      return std::string(text.substr(mark.size(), text.size() - mark.size() - 1));
    }
  }
  return std::string(text);
}

}  // namespace

std::string UserSettingsPath(const char* xdg_config_home, const char* home) {
  if (xdg_config_home != nullptr && *xdg_config_home != '\0') {
    return std::string(xdg_config_home) + "/vorsta/vorsta.conf";
  }
  if (home != nullptr && *home != '\0') return std::string(home) + "/.config/vorsta/vorsta.conf";
  return {};
}

std::string UserSettingsPath() {
  return UserSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::string> DecodeSettingValue(std::string_view encoded) {
  std::string out;
  bool quoted = false;
  size_t kept = 0;  // out up to here is not trailing blank outside quotes
  size_t i = 0;
  while (i < encoded.size() && IsBlank(encoded[i])) ++i;
  for (; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '"') {
      quoted = !quoted;
      if (!quoted) {
        // Blanks after a closing quote are not part of the text.
        while (i + 1 < encoded.size() && IsBlank(encoded[i + 1])) ++i;
      }
      kept = out.size();
      continue;
    }
    if (c == '\\') {
      if (++i >= encoded.size()) break;
      AppendEscape(encoded, i, out);
      kept = out.size();
      continue;
    }
    if (!quoted && c == ';') break;
    if (!quoted && c == ',') return std::nullopt;
    out.push_back(c);
    if (quoted || !IsBlank(c)) kept = out.size();
  }
  out.resize(kept);
  return Unmarked(out);
}

std::string EncodeSettingValue(std::string_view value) {
  std::string out;
  bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  if (value.starts_with('@')) out.push_back('@');
  for (const char c : value) {
    if (c == '\\' || c == '"') {
      out.push_back('\\');
    } else if (c == ';' || c == ',' || c == '=') {
      quote = true;
    }
    out.push_back(c);
  }
  return quote ? '"' + out + '"' : out;
}

std::string SettingsFileProblem(const std::string& path) {
  std::string error;
  ReadSettingsText(path, error);
  return error;
}

SettingRead ReadSetting(const std::string& path, std::string_view group, std::string_view key) {
  SettingRead read;
  const std::optional<std::string> text = ReadSettingsText(path, read.error);
  if (!read.error.empty()) return read;
  read.ok = true;
  if (!text) return read;
  const GroupLayout layout = Locate(SplitLines(*text), group, key);
  if (layout.keys.empty()) return read;
  read.value = DecodeSettingValue(layout.keys.back().encoded);
  if (!read.value) {
    read.ok = false;
    read.error = path + ": [" + std::string(group) + "] " + std::string(key) + " holds a list, not one text";
  }
  return read;
}

WriteResult WriteSetting(const std::string& path, std::string_view group, std::string_view key,
                         std::string_view value) {
  std::string error;
  const std::string text = ReadSettingsText(path, error).value_or(std::string());
  if (!error.empty()) return WriteResult{false, path, error};
  const std::vector<Line> lines = SplitLines(text);
  const GroupLayout layout = Locate(lines, group, key);
  const std::string line_end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string key_line = std::string(key) + "=" + EncodeSettingValue(value) + line_end;

  std::string out;
  if (layout.keys.empty() && !layout.group_found) {
    out = text;
    if (!out.empty() && out.back() != '\n') out += line_end;
    if (!out.empty()) out += line_end;
    out += "[" + std::string(group) + "]" + line_end + key_line;
  } else {
    size_t next_key = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (next_key < layout.keys.size() && layout.keys[next_key].first == i) {
        // The first line of the key takes the new value; the others go.
        if (next_key == 0) out += key_line;
        i = layout.keys[next_key++].last;
        continue;
      }
      out.append(text, line.begin, line.next - line.begin);
      if (layout.keys.empty() && i == layout.group_last_content) {
        if (line.next == line.begin + line.text.size()) out += line_end;
        out += key_line;
      }
    }
  }
  if (!MakeFolders(path))
    return WriteResult{false, path, FileErrorMessage("cannot make the folder of", path, errno)};
  return WriteFileAtomically(path, out);
}

}  // namespace vorsta
