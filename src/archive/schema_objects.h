// The tables, indexes and sequences that an archive's schema text creates, by name: the consistency
// check finds those an archive lacks (a table dropped by hand, a damaged copy) before a command fails
// on it with "no such table".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

struct SchemaObject {
  std::string kind;  // "table", "index" or "sequence"
  std::string name;  // without the schema ("share", not "vorsta.share")
};

// Every CREATE [UNIQUE] TABLE / INDEX / SEQUENCE [IF NOT EXISTS] NAME of the text, in order; TEMP
// tables are a connection's own and are left out.
std::vector<SchemaObject> SchemaObjectsOf(std::string_view schema);

// "the table share is missing"
std::string MissingObjectText(const SchemaObject& object);

}  // namespace vorsta
