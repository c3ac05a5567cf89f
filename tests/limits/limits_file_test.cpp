// The limits file: what a good file gives, every fault refused with its line and reason, the default
// file of VORSTA, and where a program finds its file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "limits/limits_file.h"
#include "limits/limits_location.h"
#include "support/fifo_release.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

// Channel number of Battery Volt, passed straight to LimitSet::Limits, where the other lookups in
// this file go through ChannelByName; PassWithLowBattery in vorsta_decode_limits_test.cpp uses the
// same index 26 for the raw field it lowers.
constexpr int kBatteryVolt = 26;

TEST(LimitsFile, TheShapeOfTheFileGivesEveryLimit) {
  // One file that uses every accepted form: a flow map spread over two lines, a name quoted
  // because it holds "#", an unquoted name with a space, a block map, an entry with no value at
  // all, and an empty set.
  const LimitsRead read = ParseLimits(R"(# limits for the battery
active: nominal
sets:
  nominal:
    "Battery Volt": {red_low: 6.5, yellow_low: 7.0, yellow_high: 8.3, red_high: 8.5, persistence: 2,
                     note: "battery"}
    "FCPU TEMP 0": {yellow_high: 60, red_high: +7e1}
    Battery Temp:
      red_low: -20
      note: cold
    "Lithium #RX":
  safe_mode: {}
)",
                                      "limits.yaml");
  // Streaming read.error prints the parser's line and reason if the good file is ever refused.
  ASSERT_TRUE(read.limits) << read.error;
  ASSERT_EQ(read.limits->sets.size(), 2u);
  // Active() returns the set named by "active", here "nominal" out of the two sets.
  const LimitSet& nominal = read.limits->Active();
  EXPECT_EQ(nominal.name, "nominal");
  const ChannelLimits* battery = nominal.Limits(kBatteryVolt);
  ASSERT_NE(battery, nullptr);
  EXPECT_EQ(battery->red_low, 6.5);
  EXPECT_EQ(battery->yellow_low, 7.0);
  EXPECT_EQ(battery->yellow_high, 8.3);
  EXPECT_EQ(battery->red_high, 8.5);
  EXPECT_EQ(battery->persistence, 2);
  EXPECT_EQ(battery->note, "battery");
  const ChannelLimits* fcpu = nominal.Limits(ChannelByName("FCPU TEMP 0"));
  ASSERT_NE(fcpu, nullptr);
  // A threshold the entry leaves out stays std::nullopt rather than taking a default number.
  EXPECT_EQ(fcpu->red_low, std::nullopt);
  // "+7e1" is read as 70.0, so a sign and an exponent are accepted in numbers.
  EXPECT_EQ(fcpu->red_high, 70.0);
  // Persistence that is not given comes back as 1.
  EXPECT_EQ(fcpu->persistence, 1);
  EXPECT_EQ(nominal.Limits(ChannelByName("Battery Temp"))->note, "cold");
  // An entry with no value is accepted and gives no limits (nullptr) instead of an error.
  EXPECT_EQ(nominal.Limits(ChannelByName("Lithium #RX")), nullptr) << "an entry without limits";
  // An empty set parses, and looking up any channel in it gives nullptr.
  EXPECT_EQ(read.limits->Find("safe_mode")->Limits(kBatteryVolt), nullptr);
}

// Any single fault must leave read.limits empty; the message is matched by prefix, so the
// "malformed YAML: " cases may carry the YAML parser's own detail after it.
TEST(LimitsFile, AFaultRefusesTheWholeFileWithItsLineAndReason) {
  const struct {
    const char* yaml;
    const char* error;
  } cases[] = {
      {"sets:\n  nominal:\n    \"Battery Vlot\": {red_low: 6.5}\n",
       "f.yaml:3: \"Battery Vlot\" is no channel of the catalogue"},
      {"sets:\n  nominal:\n    battery volt: {red_low: 6.5}\n",
       "f.yaml:3: \"battery volt\" is no channel of the catalogue (did you mean \"Battery Volt\"?)"},
      {"sets:\n  nominal:\n    Lithium #RX: {red_low: 1}\n",
       "f.yaml:3: set \"nominal\" must map channel names to their limits (a name with \"#\" must be quoted: "
       "\"Lithium #RX\")"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {yellow_low: 8.4, yellow_high: 8.3}\n",
       "f.yaml:3: \"Battery Volt\": yellow_low 8.4 is above yellow_high 8.3"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 7.5, yellow_low: 7.0}\n",
       "f.yaml:3: \"Battery Volt\": red_low 7.5 is above yellow_low 7"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 9, red_high: 8.5}\n",
       "f.yaml:3: \"Battery Volt\": red_low 9 is above red_high 8.5"},
      {"sets:\n  nominal:\n    \"Battery Volt\":\n      red_low: six\n",
       "f.yaml:4: \"Battery Volt\": red_low \"six\" is no number"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_high: .inf}\n",
       "f.yaml:3: \"Battery Volt\": red_high \".inf\" is no number"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_high: [8.5]}\n",
       "f.yaml:3: \"Battery Volt\": red_high has a value that is no number"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_high: }\n",
       "f.yaml:3: \"Battery Volt\": red_high has no value"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {persistence: 0}\n",
       "f.yaml:3: \"Battery Volt\": persistence \"0\" is no whole number from 1 to 10000"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {persistence: 2.5}\n",
       "f.yaml:3: \"Battery Volt\": persistence \"2.5\" is no whole number from 1 to 10000"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {yelow_high: 8}\n",
       "f.yaml:3: \"Battery Volt\": unknown key \"yelow_high\" (the keys are red_low, yellow_low, "
       "yellow_high, "
       "red_high, persistence, note)"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 6, red_low: 7}\n",
       "f.yaml:3: \"Battery Volt\": \"red_low\" given twice"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 6}\n    \"Battery Volt\": {red_low: 7}\n",
       "f.yaml:4: \"Battery Volt\" given twice in set \"nominal\" (first on line 3)"},
      {"sets:\n  nominal:\n    \"Battery Volt\": 6.5\n",
       "f.yaml:3: \"Battery Volt\": the limits must be a map such as {red_low: 6.5, red_high: 8.5}"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 6.5\n", "f.yaml:4: malformed YAML: "},
      {"sets:\n  - nominal\n", "f.yaml:2: \"sets\" must map each set's name to its channels"},
      {"active: nominal\nsets:\n  nominal: {}\n  nominal: {}\n",
       "f.yaml:4: set \"nominal\" given twice (first on line 3)"},
      {"active: safe\nsets:\n  nominal: {}\n",
       "f.yaml:1: the active set \"safe\" is not among the sets (nominal)"},
      {"sets:\n  nominal: {}\n  safe_mode: {}\n",
       "f.yaml: no \"active\" set: name one of the sets, for example \"active: nominal\""},
      {"active: nominal\n", "f.yaml: no \"sets\": the file names no limit set"},
      {"active: nominal\nset:\n  nominal: {}\n",
       "f.yaml:2: unknown key \"set\": a limits file has \"active\" and \"sets\""},
      {"", "f.yaml: not a limits file"},
      {"- a\n- b\n", "f.yaml:1: not a limits file"},
      {"sets:\n  nominal: &a\n    \"Battery Volt\": *b\n", "f.yaml:3: malformed YAML: "},
      // Names are echoed on terminals: an escape sequence in one (here one that sets the title and one
      // that clears the screen) comes back with its control characters as '?'.
      {"sets:\n  nominal:\n    \"Battery\\e]0;owned\\aVolt\": {red_low: 6.5}\n",
       "f.yaml:3: \"Battery?]0;owned?Volt\" is no channel of the catalogue"},
      {"active: \"x\\e[2J\"\nsets:\n  nominal: {}\n",
       "f.yaml:1: the active set \"x?[2J\" is not among the sets (nominal)"},
      {"sets:\n  nominal:\n    \"Battery Volt\": {red_low: 6.5, \"\\x9b2J\": 1}\n",
       "f.yaml:3: \"Battery Volt\": unknown key \"?2J\""},
      // A second document would hold limits the user believes in force, unread.
      {"active: nominal\nsets:\n  nominal: {}\n---\nactive: safe_mode\n",
       "f.yaml:4: a second YAML document (\"---\")"},
      {"sets:\n  nominal: {}\n...\n---\n", "f.yaml:4: a second YAML document"},
      {"---\nsets:\n  nominal: {}\n--- \nsets:\n  safe_mode: {}\n", "f.yaml:4: a second YAML document"},
  };
  std::string many_sets = "sets:\n";
  for (int n = 0; n <= 100; ++n) many_sets += "  s" + std::to_string(n) + ": {}\n";
  EXPECT_EQ(ParseLimits(many_sets, "f.yaml").error, "f.yaml:102: more than 100 sets: not a limits file");
  for (const auto& c : cases) {
    const LimitsRead read = ParseLimits(c.yaml, "f.yaml");
    EXPECT_FALSE(read.limits) << c.yaml;
    // Messages with a number print its shortest form, so 7.0 in the file comes back as "7";
    // messages with no single line to blame, such as a missing "active" or "sets", carry the file
    // name alone.
    EXPECT_TRUE(read.error.starts_with(c.error)) << c.yaml << "\ngave: " << read.error;
  }
  // One document, its start and end marked or not, is a limits file.
  EXPECT_TRUE(ParseLimits("---\nsets:\n  nominal: {}\n...\n", "f.yaml").limits);
}

// A caller that chooses the set itself (vorsta-archive alarms --set) does not need "active" to name one.
TEST(LimitsFile, ASetChosenByTheCallerLeavesActiveUnread) {
  // "active" names a set that is not in the file, which the default mode refuses.
  const char* yaml = "active: gone\nsets:\n  nominal: {}\n  safe_mode: {}\n";
  EXPECT_FALSE(ParseLimits(yaml, "f.yaml").limits);
  // kChosenByCaller skips the check on "active", so the same text parses and each set can still be
  // found by name.
  const LimitsRead chosen = ParseLimits(yaml, "f.yaml", ActiveSet::kChosenByCaller);
  ASSERT_TRUE(chosen.limits) << chosen.error;
  EXPECT_NE(chosen.limits->Find("safe_mode"), nullptr);
}

TEST(LimitsFile, AFileThatCannotBeReadIsNamed) {
  TempFolder folder;
  // A missing file is refused with an error that holds its name, so a user can tell which path
  // failed.
  const LimitsRead missing = ReadLimitsFile(folder.File("none.yaml"));
  EXPECT_FALSE(missing.limits);
  EXPECT_NE(missing.error.find("none.yaml"), std::string::npos) << missing.error;

  // One byte over kMaxLimitsFileSize, all '#' so every line is a comment and only the size can
  // cause the refusal; the message gives the limit as 1 MiB.
  const std::string huge = folder.Write("huge.yaml", std::string(kMaxLimitsFileSize + 1, '#'));
  EXPECT_EQ(ReadLimitsFile(huge).error, huge + ": larger than 1 MiB, not a limits file");

  // Only a regular file is read: a FIFO would hold the program until a writer came.
  const test::FifoRelease fifo(folder.File("fifo.yaml"));
  ASSERT_TRUE(fifo.Made());
  const struct {
    std::string path;
    const char* kind;
  } others[] = {
      {fifo.Path(), "a FIFO"}, {"/dev/null", "a character device"}, {folder.Path().string(), "a folder"}};
  for (const auto& other : others) {
    EXPECT_EQ(ReadLimitsFile(other.path).error,
              "cannot read \"" + other.path + "\": it is " + other.kind + ", not a regular file");
  }
  // HadToRelease reports whether the helper had to free a reader blocked on the FIFO; false shows
  // ReadLimitsFile refused it without waiting for a writer.
  EXPECT_FALSE(fifo.HadToRelease()) << "the FIFO was opened to wait for a writer";
}

// The default file: it parses, limits the battery, the buses and the temperatures, and every limit
// has its place in the order red_low < yellow_low < yellow_high < red_high.
TEST(LimitsFile, TheDefaultFileOfVorstaLimitsBatteryBusesAndTemperatures) {
  // VORSTA_DEFAULT_LIMITS_FILE is supplied by the build and points at the shipped file.
  const LimitsRead read = ReadLimitsFile(std::string(VORSTA_DEFAULT_LIMITS_FILE));
  ASSERT_TRUE(read.limits) << read.error;
  const LimitSet& set = read.limits->Active();
  for (const char* name : {"Battery Volt", "Battery Temp", "Battery Bus Volt", "5V Bus Volt", "3.3V Bus Volt",
                           "FCPU TEMP 0", "Y- internal Temp", "X+ module Temp"}) {
    const ChannelLimits* limits = set.Limits(ChannelByName(name));
    ASSERT_NE(limits, nullptr) << name;
    // Only the presence of all four thresholds is checked here; their order is enforced by the
    // parser, which refuses any inversion, as the cases above show.
    EXPECT_TRUE(limits->red_low && limits->yellow_low && limits->yellow_high && limits->red_high) << name;
  }
}

TEST(LimitsLocation, TheUsersFileComesBeforeTheDefaultAndAGivenFileBeforeBoth) {
  // An absolute config home is used as it is, with vorsta/limits.yaml appended.
  EXPECT_EQ(UserLimitsPath("/cfg", "/home/op"), "/cfg/vorsta/limits.yaml");
  // A relative or empty config home is ignored and the file is looked for under HOME's .config
  // folder.
  EXPECT_EQ(UserLimitsPath("relative", "/home/op"), "/home/op/.config/vorsta/limits.yaml");
  EXPECT_EQ(UserLimitsPath("", "/home/op"), "/home/op/.config/vorsta/limits.yaml");
  // With neither value set there is no user path, and the empty string is returned.
  EXPECT_EQ(UserLimitsPath(nullptr, nullptr), "");
  // The first default comes from the program's folder: /usr/bin gives the share folder beside it.
  EXPECT_EQ(DefaultLimitsPaths("/usr/bin").front(), "/usr/share/vorsta/limits.yaml");

  TempFolder folder;
  const std::string user = folder.File("user.yaml");
  const std::string installed = folder.Write("installed.yaml", "sets: {a: {}}\n");
  // The user file does not exist yet and gone.yaml is missing, so the first default that exists,
  // installed.yaml, is chosen.
  EXPECT_EQ(ChooseLimitsFile(std::nullopt, user, {folder.File("gone.yaml"), installed}), installed);
  folder.Write("user.yaml", "sets: {a: {}}\n");
  // Once the user file exists it is chosen ahead of the installed one.
  EXPECT_EQ(ChooseLimitsFile(std::nullopt, user, {installed}), user);
  // A file given by the caller is returned as given, ahead of both the user and the installed
  // files.
  EXPECT_EQ(ChooseLimitsFile(std::string("mine.yaml"), user, {installed}), "mine.yaml");
  // When no candidate exists the result is the empty string.
  EXPECT_EQ(ChooseLimitsFile(std::nullopt, folder.File("gone.yaml"), {}), "");
}

}  // namespace
}  // namespace vorsta
