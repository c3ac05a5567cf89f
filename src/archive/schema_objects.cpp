/*
 * Splits a schema text into words of name characters and scans them for CREATE statements, turning
 * each into a kind and a bare name. Words feeds SchemaObjectsOf, which compares keywords without
 * regard to case through Is; MissingObjectText phrases one object the check could not find.
 */
#include "archive/schema_objects.h"

#include <cctype>

namespace vorsta {

namespace {

// The words of a schema text: runs of name characters, so that "beacon(" and "vorsta.meta" come out
// as "beacon" and "vorsta.meta".
std::vector<std::string_view> Words(std::string_view text) {
  const auto in_word = [](char c) {
    // The dot counts as a name character, so a qualified name such as vorsta.meta stays one word
    // for SchemaObjectsOf to trim.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
  };
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !in_word(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && in_word(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Only the word is upper-cased, so upper must already be upper case: "create" matches "CREATE".
bool Is(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<SchemaObject> SchemaObjectsOf(std::string_view schema) {
  const std::vector<std::string_view> words = Words(schema);
  std::vector<SchemaObject> objects;
  // Needs CREATE, a kind and a name ahead; the checks below stop at the text's end instead of
  // reading past it.
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    if (!Is(words[i], "CREATE")) continue;
    size_t at = i + 1;
    if (Is(words[at], "UNIQUE")) ++at;
    if (at + 1 >= words.size()) break;
    std::string kind;
    if (Is(words[at], "TABLE")) kind = "table";
    if (Is(words[at], "INDEX")) kind = "index";
    if (Is(words[at], "SEQUENCE")) kind = "sequence";
    // Any other word after CREATE [UNIQUE], such as TEMP or VIEW, skips the statement.
    if (kind.empty()) continue;
    ++at;
    if (at + 2 < words.size() && Is(words[at], "IF") && Is(words[at + 1], "NOT") &&
        Is(words[at + 2], "EXISTS")) {
      at += 3;
    }
    if (at >= words.size()) break;
    std::string_view name = words[at];
    // Keeps what follows the last dot: "vorsta.share" becomes "share".
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    objects.push_back({kind, std::string(name)});
  }
  return objects;
}

std::string MissingObjectText(const SchemaObject& object) {
  return "the " + object.kind + " " + object.name + " is missing";
}

}  // namespace vorsta
