#include "archive/pg_location.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace vorsta {

namespace {

// The blanks libpq's keyword strings separate pairs with.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// libpq knows "password" and "sslpassword" in lower case only; a mistyped location may spell them in
// any case, and its password must stay hidden all the same.
bool IsPasswordKeyword(std::string_view keyword) {
  return EqualIgnoringCase(keyword, "password") || EqualIgnoringCase(keyword, "sslpassword");
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// %XX codes decoded as a URI's parts are; a broken code is left as it stands.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Where the scheme of a URI ends ("postgresql:" or "postgres:", in any case, whatever follows the colon);
// npos for a keyword string.
size_t UriSchemeEnd(std::string_view location) {
  for (const std::string_view scheme : {std::string_view("postgresql:"), std::string_view("postgres:")}) {
    if (location.size() >= scheme.size() && EqualIgnoringCase(location.substr(0, scheme.size()), scheme)) {
      return scheme.size();
    }
  }
  return std::string_view::npos;
}

// One "keyword=value" pair of a URI's query or of a keyword string: its text as written (in a keyword
// string with the blanks before it), and its keyword and value as libpq reads them.
struct Pair {
  std::string_view text;
  std::string keyword;
  std::string_view written_value;
  std::string value;
  bool has_equals = false;
};

// A libpq keyword string: a value quoted with ' and \ escapes, or plain up to the next blank.
std::vector<Pair> KeywordPairs(std::string_view text) {
  std::vector<Pair> pairs;
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = i;
    Pair pair;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t keyword_begin = i;
    while (i < text.size() && text[i] != '=' && !IsBlank(text[i])) ++i;
    pair.keyword = text.substr(keyword_begin, i - keyword_begin);
    const size_t keyword_end = i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') {
      // A word without a value: the blanks after it belong to the next pair.
      i = keyword_end;
    } else {
      pair.has_equals = true;
      ++i;
      while (i < text.size() && IsBlank(text[i])) ++i;
      const size_t value_begin = i;
      if (i < text.size() && text[i] == '\'') {
        for (++i; i < text.size() && text[i] != '\''; ++i) {
          if (text[i] == '\\' && i + 1 < text.size()) ++i;
          pair.value += text[i];
        }
        if (i < text.size()) ++i;
      } else {
        while (i < text.size() && !IsBlank(text[i])) {
          if (text[i] == '\\' && i + 1 < text.size()) ++i;
          pair.value += text[i++];
        }
      }
      pair.written_value = text.substr(value_begin, i - value_begin);
    }
    pair.text = text.substr(begin, i - begin);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// The parameters of a URI's query ("a=b&password=c"), keywords and values percent-decoded.
std::vector<Pair> QueryPairs(std::string_view query) {
  std::vector<Pair> pairs;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    Pair pair;
    pair.text = query.substr(0, amp);
    const size_t equals = pair.text.find('=');
    pair.has_equals = equals != std::string_view::npos;
    pair.keyword = PercentDecoded(pair.text.substr(0, equals));
    if (pair.has_equals) {
      pair.written_value = pair.text.substr(equals + 1);
      pair.value = PercentDecoded(pair.written_value);
    }
    pairs.push_back(std::move(pair));
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
  }
  return pairs;
}

// A location cut where passwords may stand: a URI's user information and query, or a keyword string.
struct LocationPieces {
  bool uri = false;
  std::string_view before_password;  // a URI up to the ":" of the user's password
  std::string_view user_password;    // as written, without its ":"
  std::string_view after_password;   // from the "@" (or the whole URI without one) up to the query
  bool has_query = false;
  std::vector<Pair> pairs;  // the query's parameters, or the keyword string's pairs
};

// libpq's URI form: the user information ends at the first "@" before any "/" of the host part.
LocationPieces PiecesOf(std::string_view location) {
  LocationPieces pieces;
  const size_t scheme_end = UriSchemeEnd(location);
  if (scheme_end == std::string_view::npos) {
    pieces.pairs = KeywordPairs(location);
    return pieces;
  }
  pieces.uri = true;
  size_t start = scheme_end;
  while (start < location.size() && location[start] == '/') ++start;
  const size_t at = location.find_first_of("@/", start);
  size_t rest = 0;
  if (at != std::string_view::npos && location[at] == '@') {
    const size_t colon = location.substr(start, at - start).find(':');
    if (colon != std::string_view::npos) {
      pieces.before_password = location.substr(0, start + colon);
      pieces.user_password = location.substr(start + colon + 1, at - start - colon - 1);
      rest = at;
    }
  }
  const size_t question = location.find('?', rest == 0 ? start : rest);
  pieces.after_password =
      location.substr(rest, question == std::string_view::npos ? question : question - rest);
  if (question != std::string_view::npos) {
    pieces.has_query = true;
    pieces.pairs = QueryPairs(location.substr(question + 1));
  }
  return pieces;
}

// Which pairs hold a password: those of a password keyword, and in a keyword string the words without
// "=" right after one, which a value with a blank left unquoted splits off.
std::vector<bool> PasswordPairs(const LocationPieces& pieces) {
  std::vector<bool> password(pieces.pairs.size(), false);
  bool after_password = false;
  for (size_t i = 0; i < pieces.pairs.size(); ++i) {
    const Pair& pair = pieces.pairs[i];
    password[i] = IsPasswordKeyword(pair.keyword) || (!pieces.uri && after_password && !pair.has_equals);
    after_password = password[i];
  }
  return password;
}

// The location's text without whatever looks like a password, in any spelling; the rest as written.
std::string TextWithoutPasswords(std::string_view location) {
  const LocationPieces pieces = PiecesOf(location);
  const std::vector<bool> password = PasswordPairs(pieces);
  const bool any = std::find(password.begin(), password.end(), true) != password.end();
  if (!any && pieces.user_password.empty()) return std::string(location);
  std::string kept;
  if (pieces.uri) {
    kept.append(pieces.before_password).append(pieces.after_password);
    char separator = '?';
    for (size_t i = 0; i < pieces.pairs.size(); ++i) {
      if (password[i]) continue;
      kept += separator;
      kept.append(pieces.pairs[i].text);
      separator = '&';
    }
    return kept;
  }
  for (size_t i = 0; i < pieces.pairs.size(); ++i) {
    if (!password[i]) kept.append(pieces.pairs[i].text);
  }
  // A string that began with the password keeps no blank in front of what follows.
  const size_t first = kept.find_first_not_of(" \t\n\r\f\v");
  return first == std::string::npos ? std::string() : kept.substr(first);
}

using LibpqOptions = std::map<std::string, std::string, std::less<>>;

// What libpq reads from the location, keyword by keyword (those given only); none when it cannot read
// it, with libpq's reason in `reason` when asked for.
std::optional<LibpqOptions> LibpqReading(const std::string& location, std::string* reason = nullptr) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(location.c_str(), &error);
  if (options == nullptr) {
    if (reason != nullptr) *reason = error != nullptr ? error : "out of memory";
    PQfreemem(error);
    return std::nullopt;
  }
  PQfreemem(error);
  LibpqOptions given;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val != nullptr) given[option->keyword] = option->val;
  }
  PQconninfoFree(options);
  return given;
}

bool IsLibpqKeyword(std::string_view word) {
  PQconninfoOption* options = PQconninfoParse("", nullptr);
  bool known = false;
  for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr; ++option) {
    known = known || word == option->keyword;
  }
  PQconninfoFree(options);
  return known;
}

// A piece libpq quotes in its reason may be a keyword (libpq's own, or one the location gives a value),
// a mark ("="), or text of the location that may hold a password: only the first two are shown.
bool MayShowPiece(std::string_view piece, std::string_view location) {
  if (piece.size() == 1) return !std::isalnum(static_cast<unsigned char>(piece[0]));
  if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
      })) {
    return false;
  }
  if (IsLibpqKeyword(piece)) return true;
  for (size_t at = location.find(piece); at != std::string_view::npos; at = location.find(piece, at + 1)) {
    size_t after = at + piece.size();
    while (after < location.size() && IsBlank(location[after])) ++after;
    if (after < location.size() && location[after] == '=') return true;
  }
  return false;
}

// libpq's reason on one line, its quoted pieces shown only where MayShowPiece allows: the reason ends
// after the first piece that is not shown.
std::string QuietReason(std::string_view reason, std::string_view location) {
  std::string quiet;
  size_t i = 0;
  for (;;) {
    const size_t open = reason.find('"', i);
    const size_t close = open == std::string_view::npos ? open : reason.find('"', open + 1);
    if (close == std::string_view::npos) {
      quiet.append(reason.substr(i));
      break;
    }
    const std::string_view piece = reason.substr(open + 1, close - open - 1);
    quiet.append(reason.substr(i, open + 1 - i));
    if (!MayShowPiece(piece, location)) {
      quiet += "...\"";
      break;
    }
    quiet.append(piece).append("\"");
    i = close + 1;
  }
  std::replace_if(
      quiet.begin(), quiet.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
  while (!quiet.empty() && quiet.back() == ' ') quiet.pop_back();
  return quiet;
}

}  // namespace

bool IsPostgresLocation(std::string_view location) {
  // A URI of either scheme, however mistyped after the colon: never a file, whose folders would show
  // a password.
  if (UriSchemeEnd(location) != std::string_view::npos) return true;
  // "keyword=value ...": a keyword of letters and underscores, then '=', whether or not libpq can
  // read the rest.
  size_t i = 0;
  while (i < location.size() && (std::isalpha(static_cast<unsigned char>(location[i])) || location[i] == '_'))
    ++i;
  size_t j = i;
  while (j < location.size() && location[j] == ' ') ++j;
  return i > 0 && j < location.size() && location[j] == '=';
}

std::string PostgresLocationText(const std::string& location) {
  std::optional<LibpqOptions> read = LibpqReading(location);
  if (!read) return WithoutSecrets(TextWithoutPasswords(location), PostgresLocationSecrets(location));
  LibpqOptions& given = *read;
  std::erase_if(given, [](const auto& option) { return option.second.empty(); });
  given.erase("password");
  given.erase("sslpassword");
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    std::string text = "postgresql://";
    if (given.count("user") != 0) text += given["user"] + "@";
    text += given["host"];
    if (given.count("port") != 0) text += ":" + given["port"];
    if (given.count("dbname") != 0) text += "/" + given["dbname"];
    return text;
  }
  std::string text;
  for (const auto& [key, value] : given) {
    if (!text.empty()) text += ' ';
    text += key + "=" + value;
  }
  return text;
}

std::optional<std::string> PostgresLocationWithoutPasswords(std::string_view location) {
  const std::string whole(location);
  std::string cut = TextWithoutPasswords(location);
  const std::optional<LibpqOptions> read = LibpqReading(whole);
  if (!read) {
    if (cut == location) return std::nullopt;
    return cut;
  }
  LibpqOptions rest = *read;
  if (rest.erase("password") + rest.erase("sslpassword") == 0) return std::nullopt;
  // libpq reads a password: the cut text must give libpq all the rest and no password.
  if (cut.size() <= location.size() && LibpqReading(cut) == rest) return cut;
  std::string shown = PostgresLocationText(whole);
  if (shown.size() <= location.size()) return shown;
  return std::string();
}

std::string PostgresLocationProblem(const std::string& location) {
  std::string reason;
  if (LibpqReading(location, &reason)) return {};
  return WithoutSecrets(QuietReason(reason, location), PostgresLocationSecrets(location));
}

std::vector<std::string> PostgresLocationSecrets(std::string_view location) {
  std::vector<std::string> secrets;
  const LocationPieces pieces = PiecesOf(location);
  if (!pieces.user_password.empty()) {
    secrets.emplace_back(pieces.user_password);
    secrets.push_back(PercentDecoded(pieces.user_password));
  }
  const std::vector<bool> password = PasswordPairs(pieces);
  for (size_t i = 0; i < pieces.pairs.size(); ++i) {
    if (!password[i]) continue;
    const Pair& pair = pieces.pairs[i];
    secrets.emplace_back(pair.has_equals ? pair.written_value : std::string_view(pair.keyword));
    secrets.push_back(pair.has_equals ? pair.value : pair.keyword);
  }
  if (const std::optional<LibpqOptions> read = LibpqReading(std::string(location))) {
    for (const char* keyword : {"password", "sslpassword"}) {
      if (const auto found = read->find(keyword); found != read->end()) secrets.push_back(found->second);
    }
  }
  // Longest first, so that a password holding another is blotted out whole.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return secrets;
}

std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    if (secret.size() < 2) continue;
    for (size_t at = 0; (at = text.find(secret, at)) != std::string::npos;) {
      text.replace(at, secret.size(), "***");
      at += 3;
    }
  }
  return text;
}

}  // namespace vorsta
