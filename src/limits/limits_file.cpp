/*
 * Turns the text of a limits file into limit sets or a single refusal. ParseLimits loads every
 * YAML document with yaml-cpp, refuses a second one, and hands the first to LimitsParser. The
 * parser walks the root, then the sets, then each set's channels, then each channel's keys. Each
 * step returns false through Fail, which records the line and reason of the first fault, and the
 * walk stops there. Refused then builds the error text from the stored name, line and reason.
 * Exceptions of the YAML library and of allocation are caught and turned into such refusals, and
 * ReadLimitsFile first reads the whole file by its path.
 */
#include "limits/limits_file.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "ingest/block_file.h"
#include "ingest/printable_text.h"

namespace vorsta {

namespace {

// The four limit keys in the order a channel's limits must keep: CheckOrder compares each with
// every later one, and ParseChannel looks a key up here to learn which limit it sets.
constexpr std::array<std::pair<std::string_view, LimitKind>, 4> kLimitKeys = {{
    {"red_low", LimitKind::kRedLow},
    {"yellow_low", LimitKind::kYellowLow},
    {"yellow_high", LimitKind::kYellowHigh},
    {"red_high", LimitKind::kRedHigh},
}};

// The 1-based line of a node, 0 when the node did not come from the text.
int LineOf(const YAML::Node& node) {
  const YAML::Mark mark = node.Mark();
  // yaml-cpp counts lines from 0, so a mark on the text's first line gives 1.
  return mark.is_null() ? 0 : mark.line + 1;
}

// Wraps a name or key in double quotes for messages, as is, without escaping.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A plain decimal number as YAML writes it ("7", "-3.5", "+2", "1e3"), finite.
std::optional<double> ParseNumber(std::string_view text) {
  // from_chars takes no leading '+', so one is dropped first; "+-3" and "++3" keep theirs and are
  // refused, and so is a lone "+".
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number, so "7 V" stops early and is refused; texts such as "inf" or
  // "nan" may parse but are refused as not finite.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Compares byte by byte through std::tolower, so a channel name typed in another case can be
// matched for a suggestion.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The line where the second YAML document of the text begins (its "---"), 0 when there is none.
int SecondDocumentLine(std::string_view yaml) {
  // Listens only for document starts and ignores every other event.
  class DocumentStarts : public YAML::EventHandler {
   public:
    void OnDocumentStart(const YAML::Mark& mark) override {
      // Only the second start's line is kept; a start without a mark leaves 0.
      if (++documents_ == 2 && !mark.is_null()) line_ = mark.line + 1;
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}
    int Line() const { return line_; }

   private:
    int documents_ = 0;
    int line_ = 0;
  };
  std::istringstream stream{std::string(yaml)};
  YAML::Parser parser(stream);
  DocumentStarts starts;
  // Parses one document at a time and stops once the second start is found or the text ends, so
  // the rest of the text is not walked.
  while (starts.Line() == 0 && parser.HandleNextDocument(starts)) {
  }
  return starts.Line();
}

// Reads the document into limit sets; the first fault found stops it with its line and reason.
class LimitsParser {
 public:
  // name_ is kept by reference, so the name must live as long as the parser, as it does within
  // ParseLimits.
  LimitsParser(const std::string& name, ActiveSet active) : name_(name), active_(active) {}

  LimitsRead Parse(const YAML::Node& root) {
    // On a fault limits_ is dropped whole, so no set of a refused file comes back.
    if (!ParseRoot(root)) return Refused();
    LimitsRead read;
    read.limits = std::move(limits_);
    return read;
  }

  LimitsRead Refused() const {
    LimitsRead read;
    // Names and keys of the file come back in the reason, and they may hold escape sequences.
    read.error =
        PrintableText(name_ + (line_ > 0 ? ":" + std::to_string(line_) : std::string()) + ": " + reason_);
    return read;
  }

  // Always returns false so a step can fail and return in one statement; Refused reports the last
  // line and reason given here.
  bool Fail(int line, std::string reason) {
    line_ = line;
    reason_ = std::move(reason);
    return false;
  }

 private:
  bool ParseRoot(const YAML::Node& root) {
    if (!root.IsMap()) {
      // An empty text reaches here as a null node, and so does a file that is a bare list or
      // scalar.
      return Fail(LineOf(root), "not a limits file: it must map \"active\" and \"sets\" (see the example)");
    }
    std::optional<YAML::Node> active;
    std::optional<YAML::Node> sets;
    for (const auto& entry : root) {
      // A key that is no scalar reads as empty and is refused as unknown key "".
      const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
      if (key != "active" && key != "sets") {
        return Fail(LineOf(entry.first),
                    "unknown key " + Quoted(key) + ": a limits file has \"active\" and \"sets\"");
      }
      // Each of the two keys fills its own slot, so a repeat is caught when its slot is already
      // filled.
      std::optional<YAML::Node>& slot = key == "active" ? active : sets;
      if (slot) return Fail(LineOf(entry.first), Quoted(key) + " given twice");
      slot.emplace(entry.second);
    }
    if (!sets) return Fail(0, "no \"sets\": the file names no limit set");
    if (!ParseSets(*sets)) return false;
    // With kChosenByCaller, "active" is accepted but never checked, and the active index stays 0.
    return active_ == ActiveSet::kChosenByCaller || ChooseActive(active);
  }

  bool ParseSets(const YAML::Node& sets) {
    // A null, empty or list "sets" is refused, so there is at least one set, which ChooseActive
    // relies on when it names the first set.
    if (!sets.IsMap() || sets.size() == 0) {
      return Fail(LineOf(sets), "\"sets\" must map each set's name to its channels");
    }
    // Maps each set name to its line, so a repeat can name the line of the first one.
    std::map<std::string, int, std::less<>> lines;
    for (const auto& entry : sets) {
      const int line = LineOf(entry.first);
      if (!entry.first.IsScalar() || entry.first.Scalar().empty()) return Fail(line, "a set needs a name");
      const std::string& name = entry.first.Scalar();
      if (const auto seen = lines.find(name); seen != lines.end()) {
        return Fail(line, "set " + Quoted(name) + " given twice (first on line " +
                              std::to_string(seen->second) + ")");
      }
      lines.emplace(name, line);
      // Checked after the name is added, so the 101st set is refused before it is parsed.
      if (lines.size() > kMaxLimitSets) {
        return Fail(line, "more than " + std::to_string(kMaxLimitSets) + " sets: not a limits file");
      }
      LimitSet set;
      set.name = name;
      if (!ParseSet(entry.second, set)) return false;
      // Sets keep the file's order, which ChooseActive's index and its list of names follow.
      limits_.sets.push_back(std::move(set));
    }
    return true;
  }

  bool ParseSet(const YAML::Node& channels, LimitSet& set) {
    // A set with nothing after its name is valid and limits no channel.
    if (channels.IsNull()) return true;
    if (!channels.IsMap()) {
      return Fail(LineOf(channels), "set " + Quoted(set.name) + " must map channel names to their limits" +
                                        CommentHint(channels.IsScalar() ? channels.Scalar() : std::string()));
    }
    // The line of each channel's first entry; parsed nodes have lines from 1, so 0 marks a channel
    // not yet seen.
    std::array<int, kChannelCount> lines{};
    for (const auto& entry : channels) {
      const int line = LineOf(entry.first);
      const std::string name = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
      const int channel = ChannelByName(name);
      // ChannelByName gives a negative index for a name the catalogue lacks; a non-scalar key
      // reads as empty and fails here.
      if (channel < 0) return Fail(line, Quoted(name) + " is no channel of the catalogue" + Suggestion(name));
      const auto at = static_cast<size_t>(channel);
      if (lines[at] != 0) {
        return Fail(line, Quoted(name) + " given twice in set " + Quoted(set.name) + " (first on line " +
                              std::to_string(lines[at]) + ")");
      }
      lines[at] = line;
      ChannelLimits limits;
      if (!ParseChannel(entry.second, name, line, limits)) return false;
      // A channel given without limits is still stored, but LimitSet::Limits treats an entry with
      // no limit as unlimited.
      set.channels[at] = std::move(limits);
    }
    return true;
  }

  bool ParseChannel(const YAML::Node& node, const std::string& channel, int channel_line,
                    ChannelLimits& limits) {
    const std::string who = Quoted(channel) + ": ";
    // A channel with an empty value keeps the defaults: no limit and persistence 1.
    if (node.IsNull()) return true;
    if (!node.IsMap()) {
      return Fail(LineOf(node), who + "the limits must be a map such as {red_low: 6.5, red_high: 8.5}");
    }
    // Holds the keys already met in this channel; a repeat of any key, known or not, is refused
    // before its value is looked at.
    std::map<std::string, bool, std::less<>> seen;
    for (const auto& entry : node) {
      const int line = LineOf(entry.first);
      const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
      if (!seen.emplace(key, true).second) return Fail(line, who + Quoted(key) + " given twice");
      const YAML::Node& value = entry.second;
      // Non-scalar values read as empty text, so the checks below refuse them by the text or by
      // IsScalar.
      const std::string text = value.IsScalar() ? value.Scalar() : std::string();
      if (key == "note") {
        // A null note leaves the note empty.
        if (!value.IsNull() && !value.IsScalar()) return Fail(line, who + "the note must be a text");
        limits.note = text;
        continue;
      }
      if (key == "persistence") {
        int persistence = 0;
        // from_chars for int takes neither '+' nor a fraction: "+2" and "2.5" are refused and "2"
        // is accepted; 0 and anything above kMaxPersistence are refused too.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), persistence);
        if (!value.IsScalar() || ec != std::errc() || ptr != text.data() + text.size() || persistence < 1 ||
            persistence > kMaxPersistence) {
          return Fail(line, who + "persistence " + Quoted(text) + " is no whole number from 1 to " +
                                std::to_string(kMaxPersistence));
        }
        limits.persistence = persistence;
        continue;
      }
      const LimitKind* kind = nullptr;
      // A linear search of the four keys; kind points into the constant table, so it stays valid
      // after the loop.
      for (const auto& [name, limit_kind] : kLimitKeys) {
        if (key == name) kind = &limit_kind;
      }
      if (kind == nullptr) {
        return Fail(line,
                    who + "unknown key " + Quoted(key) +
                        " (the keys are red_low, yellow_low, yellow_high, red_high, persistence, note)");
      }
      // Unlike an empty note or channel, a limit key given with no value is a fault; an absent
      // limit is written by leaving its key out.
      if (value.IsNull()) return Fail(line, who + key + " has no value");
      const std::optional<double> number = value.IsScalar() ? ParseNumber(text) : std::nullopt;
      if (!number) {
        // The message quotes a scalar's text; for a list or map it says only that the value is no
        // number.
        return Fail(line, who + key +
                              (value.IsScalar() ? " " + Quoted(text) : std::string(" has a value that")) +
                              " is no number");
      }
      SetLimit(limits, *kind, *number);
    }
    // Order is checked once every key is read, and a fault is placed on the line of the channel
    // name, not of a limit.
    return CheckOrder(limits, who, channel_line);
  }

  static void SetLimit(ChannelLimits& limits, LimitKind kind, double value) {
    switch (kind) {
      case LimitKind::kRedLow:
        limits.red_low = value;
        break;
      case LimitKind::kYellowLow:
        limits.yellow_low = value;
        break;
      case LimitKind::kYellowHigh:
        limits.yellow_high = value;
        break;
      case LimitKind::kRedHigh:
        limits.red_high = value;
        break;
    }
  }

  // red_low <= yellow_low <= yellow_high <= red_high among the limits given.
  bool CheckOrder(const ChannelLimits& limits, const std::string& who, int line) {
    // Compares each given limit with every later given one, so one-sided limits and gaps are
    // allowed and equal limits pass; for example red_low 7 with yellow_low 6.5 fails with "red_low
    // 7 is above yellow_low 6.5".
    for (size_t i = 0; i < kLimitKeys.size(); ++i) {
      const std::optional<double> lower = limits.Limit(kLimitKeys[i].second);
      for (size_t j = i + 1; j < kLimitKeys.size() && lower; ++j) {
        const std::optional<double> upper = limits.Limit(kLimitKeys[j].second);
        if (upper && *lower > *upper) {
          return Fail(line, who + std::string(kLimitKeys[i].first) + " " + Number(*lower) + " is above " +
                                std::string(kLimitKeys[j].first) + " " + Number(*upper));
        }
      }
    }
    return true;
  }

  static std::string Number(double value) {
    char buffer[32];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 6.5 prints as "6.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }

  static std::string Suggestion(const std::string& name) {
    // Only a catalogue name equal up to case is suggested, and the first such name wins.
    for (const ChannelInfo& info : kChannelCatalogue) {
      if (EqualIgnoringCase(info.name, name)) return " (did you mean " + Quoted(info.name) + "?)";
    }
    return {};
  }

  // A "#" after a blank begins a YAML comment, so an unquoted "Lithium #RX" reads as "Lithium".
  static std::string CommentHint(const std::string& text) {
    // For each catalogue name holding " #", the part before it is what YAML keeps of that name
    // unquoted; a value equal to it is taken as that name cut short.
    for (const ChannelInfo& info : kChannelCatalogue) {
      const size_t comment = info.name.find(" #");
      if (comment != std::string_view::npos && info.name.substr(0, comment) == text) {
        return " (a name with \"#\" must be quoted: " + Quoted(info.name) + ")";
      }
    }
    return {};
  }

  bool ChooseActive(const std::optional<YAML::Node>& active_node) {
    // Without "active" a single set is used as set 0; with more sets the file is refused, and the
    // message offers the first set's name, which ParseSets guarantees exists.
    if (!active_node) {
      if (limits_.sets.size() == 1) return true;
      return Fail(
          0, "no \"active\" set: name one of the sets, for example \"active: " + limits_.sets[0].name + "\"");
    }
    const YAML::Node& active = *active_node;
    // A non-scalar "active" reads as empty, which no set name equals, since empty names were
    // refused.
    const std::string name = active.IsScalar() ? active.Scalar() : std::string();
    for (size_t i = 0; i < limits_.sets.size(); ++i) {
      if (limits_.sets[i].name == name) {
        limits_.active = i;
        return true;
      }
    }
    std::string names;
    // Lists every set's name, comma separated, in file order.
    for (const LimitSet& set : limits_.sets) names += (names.empty() ? "" : ", ") + set.name;
    return Fail(LineOf(active), "the active set " + Quoted(name) + " is not among the sets (" + names + ")");
  }

  const std::string& name_;
  const ActiveSet active_;
  LimitSets limits_;
  int line_ = 0;
  std::string reason_;
};

}  // namespace

LimitsRead ParseLimits(std::string_view yaml, const std::string& name, ActiveSet active) {
  LimitsParser parser(name, active);
  try {
    // Every document is loaded, so a malformed later document throws here before the count is
    // checked.
    const std::vector<YAML::Node> documents = YAML::LoadAll(std::string(yaml));
    // A second document is refused even when it is empty; its line comes from a second parse of
    // the text.
    if (documents.size() > 1) {
      parser.Fail(SecondDocumentLine(yaml),
                  "a second YAML document (\"---\"): a limits file is one document, and limits after it "
                  "would not be used");
      return parser.Refused();
    }
    // An empty text gives no document, and the null node then fails in ParseRoot as not a limits
    // file.
    return parser.Parse(documents.empty() ? YAML::Node() : documents.front());
  } catch (const YAML::Exception& error) {
    // The library's 0-based mark becomes a 1-based line, or no line when the error has no mark.
    parser.Fail(error.mark.is_null() ? 0 : error.mark.line + 1, "malformed YAML: " + error.msg);
  } catch (const std::bad_alloc&) {
    parser.Fail(0, "out of memory");
  } catch (const std::exception& error) {
    parser.Fail(0, error.what());
  }
  // Reached only after one of the catches has stored its reason.
  return parser.Refused();
}

LimitsRead ReadLimitsFile(const std::string& path, ActiveSet active) {
  // Only a regular file is read: a FIFO in its place would hold the program until some writer came.
  const WholeFileRead file = ReadWholeRegularFile(path, kMaxLimitsFileSize);
  if (!file.ok) {
    LimitsRead read;
    read.path = path;
    // A file too large gets a fixed message with its path, while other failures keep the reader's
    // own error text; either way the text is made printable, as in ParseLimits.
    read.error = PrintableText(file.too_large ? path + ": larger than 1 MiB, not a limits file" : file.error);
    return read;
  }
  LimitsRead read = ParseLimits(file.text, path, active);
  // The path is set after parsing, since ParseLimits takes the name only for its messages.
  read.path = path;
  return read;
}

}  // namespace vorsta
