/*
 * Tests for the settings file: where UserSettingsPath places it, and how DecodeSettingValue and
 * EncodeSettingValue turn a raw value into text and back the way QSettings does. They also check
 * that WriteSetting changes one key of a group in an INI file and leaves every other line, comment
 * and line end in place. ReadSetting reports a missing file or key as success without a value, and
 * a list value or a folder path as failure.
 */
#include "ingest/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace vorsta {
namespace {

TEST(SettingsFile, ItLivesWhereQSettingsKeepsIt) {
  // A given config folder wins. An empty or null one falls back to .config under the home folder,
  // and with neither there is no path.
  EXPECT_EQ(UserSettingsPath("/x/cfg", "/home/q"), "/x/cfg/vorsta/vorsta.conf");
  EXPECT_EQ(UserSettingsPath("", "/home/q"), "/home/q/.config/vorsta/vorsta.conf");
  EXPECT_EQ(UserSettingsPath(nullptr, "/home/q"), "/home/q/.config/vorsta/vorsta.conf");
  EXPECT_EQ(UserSettingsPath(nullptr, nullptr), "");
}

// Values after "call=" as a user or QSettings may write them, and the text QSettings of Qt 6.4 reads
// from each (tried with QSettings::value().toString()).
TEST(SettingsFile, ValuesReadAsQSettingsReadsThem) {
  const struct {
    const char* encoded;
    const char* text;
  } cases[] = {
      {"QZ9XQ", "QZ9XQ"},
      {"  QZ9XQ  ", "QZ9XQ"},
      {"a  b", "a  b"},
      {"x ; a comment", "x"},
      {"a#b", "a#b"},
      {"\"a;b\"", "a;b"},
      {"\" lead\"", " lead"},
      {"\"a\" b", "ab"},
      {"a \"b\"", "a b"},
      {"\"A \\\"b\\\", c;d=\xC3\xA9\\\\x @x\"", "A \"b\", c;d=\xC3\xA9\\x @x"},
      {"\"Q\\x41Z\"", "QAZ"},
      {"\\x00e9", "\xC3\xA9"},
      {"\\101", "A"},
      {"a\\tb", "a\tb"},
      {"\\q", ""},
      {"a\\;b", "ab"},
      {"@@at", "@at"},
      {"@x", "@x"},
      {"@String(abc)", "abc"},
      {"", ""},
  };
  // Each raw value must decode to the text paired with it, covering spaces around the value,
  // quoted parts, comments, escapes, a doubled leading @ and the @String() wrapper.
  for (const auto& c : cases) EXPECT_EQ(DecodeSettingValue(c.encoded), c.text) << c.encoded;
  // An unquoted comma makes a list, which has no single text, so there is no result.
  EXPECT_EQ(DecodeSettingValue("A,B"), std::nullopt) << "QSettings reads a list";
}

TEST(SettingsFile, WrittenValuesReadBackUnchanged) {
  for (const char* text : {"QZ9XQ", "DL0TEST-1", "a;b,c=d", " lead", "trail ", "@home", "back\\slash",
                           "say \"hi\"", "\xC3\xA9tienne", ""}) {
    // The round trip covers texts that need quoting or escaping: leading and trailing spaces, a
    // leading @, a backslash, quotes, UTF-8 and the empty text.
    EXPECT_EQ(DecodeSettingValue(EncodeSettingValue(text)), text) << EncodeSettingValue(text);
  }
  // As QSettings writes them.
  EXPECT_EQ(EncodeSettingValue("QZ9XQ"), "QZ9XQ");
  // A plain call stays bare, while a comma quotes the whole value and a leading @ or a backslash
  // is doubled.
  EXPECT_EQ(EncodeSettingValue("a,b"), "\"a,b\"");
  EXPECT_EQ(EncodeSettingValue("@at"), "@@at");
  EXPECT_EQ(EncodeSettingValue("a\\b"), "a\\\\b");
}

// The window's own keys, comments and line ends stay as they are; the key lands in its group.
TEST(SettingsFile, AWriteChangesOnlyItsKey) {
  TempFolder folder;
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[station]\ncall=QZ9XQ\n"},
      {"[tnc]\nhost=127.0.0.1\n", "[tnc]\nhost=127.0.0.1\n\n[station]\ncall=QZ9XQ\n"},
      {"; mine\n[station]\ncall=OLD\n\n[tnc]\nport=8001",
       "; mine\n[station]\ncall=QZ9XQ\n\n[tnc]\nport=8001"},
      {"[station]\r\nother=1\r\n\r\n[tnc]\r\n", "[station]\r\nother=1\r\ncall=QZ9XQ\r\n\r\n[tnc]\r\n"},
      {"[station]", "[station]\ncall=QZ9XQ\n"},
      {"[station]\ncall = A\n[x]\n[station]\ncall=B\\\nC\nz=1\n",
       "[station]\ncall=QZ9XQ\n[x]\n[station]\nz=1\n"},
  };
  // Traced: an empty file gets a new group, and a file with another group gets a blank line and
  // the new group after it. An existing key is replaced in place, and a CRLF file gets the key
  // after the group's last entry with CRLF. With two headers of one group, the key is written in
  // the first, and the later entry is dropped together with its backslash-continued line.
  for (const auto& c : cases) {
    const std::string path = folder.Write("vorsta.conf", c.before);
    const WriteResult written = WriteSetting(path, "station", "call", "QZ9XQ");
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(ReadWholeFile(path), c.after) << c.before;
    EXPECT_EQ(ReadSetting(path, "station", "call").value, "QZ9XQ") << c.before;
  }
}

TEST(SettingsFile, MissingFilesAndKeysAreNoErrors) {
  TempFolder folder;
  const std::string path = folder.File("cfg/vorsta/vorsta.conf");
  // The file and its folders do not exist yet, and reading still reports ok without a value.
  const SettingRead none = ReadSetting(path, "station", "call");
  EXPECT_TRUE(none.ok) << none.error;
  EXPECT_FALSE(none.value);
  // Writing creates the missing folders, and the folder holding the file gets mode 0700.
  ASSERT_TRUE(WriteSetting(path, "station", "call", "QZ9XQ").ok) << "the folders are made";
  struct stat status {};
  ASSERT_EQ(::stat(folder.File("cfg/vorsta").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_FALSE(ReadSetting(path, "station", "other").value);
  EXPECT_FALSE(ReadSetting(path, "tnc", "call").value);

  folder.Write("list.conf", "[station]\ncall=A,B\n");
  // A list value is an error whose message names the list.
  const SettingRead list = ReadSetting(folder.File("list.conf"), "station", "call");
  EXPECT_FALSE(list.ok);
  EXPECT_NE(list.error.find("list"), std::string::npos);
  EXPECT_FALSE(ReadSetting(folder.Path().string(), "station", "call").ok) << "a folder is no settings file";
}

}  // namespace
}  // namespace vorsta
