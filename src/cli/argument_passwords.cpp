#include "cli/argument_passwords.h"

#include <cstring>

namespace vorsta {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool StartsWithScheme(std::string_view text, size_t& after_scheme) {
  for (const std::string_view scheme : {std::string_view("postgresql:"), std::string_view("postgres:")}) {
    if (text.starts_with(scheme)) {
      after_scheme = scheme.size();
      return true;
    }
  }
  return false;
}

// "password=..." parameters of the query part ("?a=b&password=c"), each with the "&" or "?" before it
// kept only when another parameter follows.
std::string WithoutQueryPassword(std::string_view uri) {
  const size_t question = uri.find('?');
  if (question == std::string_view::npos) return std::string(uri);
  std::string kept(uri.substr(0, question));
  std::string_view query = uri.substr(question + 1);
  char separator = '?';
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view parameter = query.substr(0, amp);
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    if (parameter.starts_with("password=")) continue;
    kept += separator;
    kept += parameter;
    separator = '&';
  }
  return kept;
}

// libpq's URI form: the user information ends at the first "@" before any "/" of the host part.
std::string UriWithoutPassword(std::string_view uri, size_t after_scheme) {
  size_t start = after_scheme;
  while (start < uri.size() && uri[start] == '/') ++start;
  const size_t end = uri.find_first_of("@/?", start);
  std::string kept;
  if (end != std::string_view::npos && uri[end] == '@') {
    const std::string_view user = uri.substr(start, end - start);
    const size_t colon = user.find(':');
    if (colon != std::string_view::npos) {
      kept.append(uri.substr(0, start + colon));
      kept.append(uri.substr(end));
      return WithoutQueryPassword(kept);
    }
  }
  return WithoutQueryPassword(uri);
}

// A libpq keyword string: "keyword = value" pairs, a value quoted with ' and \ escapes, or plain up to
// the next blank. The password pair goes with the blanks before it.
std::string KeywordsWithoutPassword(std::string_view text) {
  std::string kept;
  size_t i = 0;
  while (i < text.size()) {
    const size_t pair_start = i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t keyword_start = i;
    while (i < text.size() && text[i] != '=' && !IsBlank(text[i])) ++i;
    const std::string_view keyword = text.substr(keyword_start, i - keyword_start);
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (i < text.size() && text[i] == '\'') {
        for (++i; i < text.size() && text[i] != '\''; ++i) {
          if (text[i] == '\\' && i + 1 < text.size()) ++i;
        }
        if (i < text.size()) ++i;
      } else {
        while (i < text.size() && !IsBlank(text[i])) {
          if (text[i] == '\\' && i + 1 < text.size()) ++i;
          ++i;
        }
      }
    }
    if (keyword != "password") kept.append(text.substr(pair_start, i - pair_start));
  }
  // A string that began with the password keeps no blank in front of what follows.
  const size_t first = kept.find_first_not_of(" \t\n\r\f\v");
  return first == std::string::npos ? std::string() : kept.substr(first);
}

}  // namespace

std::string WithoutPassword(std::string_view argument) {
  size_t after_scheme = 0;
  if (StartsWithScheme(argument, after_scheme)) return UriWithoutPassword(argument, after_scheme);
  if (argument.find("password") != std::string_view::npos && argument.find('=') != std::string_view::npos) {
    const std::string kept = KeywordsWithoutPassword(argument);
    if (kept.size() != argument.size()) return kept;
  }
  return std::string(argument);
}

bool HideArgumentPasswords(int argc, char** argv, std::string_view program, std::ostream& err) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    const size_t length = std::strlen(argv[i]);
    const std::string kept = WithoutPassword({argv[i], length});
    if (kept.size() == length) continue;
    found = true;
    std::memcpy(argv[i], kept.data(), kept.size());
    std::memset(argv[i] + kept.size(), 0, length - kept.size());
  }
  if (found) {
    err << program << ": warning: a password on the command line can be seen by every user of this "
        << "machine; it is hidden from this process's arguments now, but keep it in ~/.pgpass instead "
        << "(HOST:PORT:DATABASE:USER:PASSWORD, chmod 600 ~/.pgpass)\n";
  }
  return found;
}

}  // namespace vorsta
