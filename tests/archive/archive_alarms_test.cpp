// vorsta-archive alarms over an archive: which values it lists and in what order, a run of violations
// that began before --from, the sets of a file, and the limits files and sets it refuses; the same
// rules whatever the back end (see archive_location.h).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive_fixture.h"
#include "archive_location.h"
#include "cli/alarms_command.h"
#include "test_beacons.h"

namespace vorsta {
namespace {

constexpr size_t kBattery = 26;   // "Battery Volt"
constexpr size_t kComputer = 18;  // "FCPU TEMP 0"
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The battery's persistence of 3 sees a run of 2 (beacons 1, 2: no alarm), a run broken by nothing but
// a missing value (4, 6, then yellow at 7) that turns red at 10; the flight computer alarms at once.
constexpr const char* kLimits = R"(active: nominal
sets:
  nominal:
    "Battery Volt": {red_low: 6.4, yellow_low: 7.0, persistence: 3, note: "battery; low"}
    "FCPU TEMP 0": {yellow_high: 60, red_high: 70}
  safe_mode:
    "Battery Volt": {red_low: 6.0}
)";
constexpr double kBatteryValues[] = {7.5, 6.9, 6.9, 7.5, 6.2, kMissing, 6.3, 6.8, 6.1, 6.1, 6.1, 7.5};
constexpr int64_t kYearLater = kPassStart + 400 * 86400;

class ArchiveAlarmsTest : public ArchiveFixture {
 protected:
  ArchiveAlarmsTest() { path_ = NewArchiveLocation(folder_); }
  void SetUp() override {
    ASSERT_FALSE(path_.empty() && HasFailure());
    if (path_.empty()) GTEST_SKIP() << "no archive back end to test here";
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<BeaconToKeep> beacons;
    for (int n = 0; n < 12; ++n) {
      BeaconToKeep beacon = TestBeacon(n, kPassStart + 10 * n);
      beacon.value[kBattery] = kBatteryValues[n];
      beacon.value[kComputer] = n == 8 ? 65 : n == 10 ? 75 : 20;
      beacons.push_back(beacon);
    }
    // A year later, after months without a beacon.
    BeaconToKeep late = TestBeacon(21, kYearLater);
    late.value[kBattery] = 7.5;
    late.value[kComputer] = 80;
    beacons.push_back(late);
    Keep(*store, beacons);
    limits_ = folder_.Write("limits.yaml", kLimits);
  }

  struct Run {
    int status = -1;
    std::string out;
    std::string err;
    bool opened = false;
  };
  Run Alarms(AlarmsRequest request) {
    if (!request.limits) request.limits = limits_;
    Run run;
    std::ostringstream out;
    std::ostringstream err;
    run.status = RunAlarms(
        request,
        [&] {
          run.opened = true;
          ArchiveOpenOptions options;
          options.access = ArchiveAccess::kRead;
          return OpenArchive(path_, options);
        },
        out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::string limits_;
};

constexpr const char* kHeader = "UTC;channel;value;limit;limit value;state;note\n";
constexpr const char* kFirstPass[] = {
    "2015-02-25T13:21:15Z;Battery Volt;6.80;yellow_low;7;yellow;\"battery; low\"\n",
    "2015-02-25T13:21:25Z;FCPU TEMP 0;65.00;yellow_high;60;yellow;\n",
    "2015-02-25T13:21:25Z;Battery Volt;6.10;yellow_low;7;yellow;\"battery; low\"\n",
    "2015-02-25T13:21:35Z;Battery Volt;6.10;yellow_low;7;yellow;\"battery; low\"\n",
    "2015-02-25T13:21:45Z;FCPU TEMP 0;75.00;red_high;70;red;\n",
    "2015-02-25T13:21:45Z;Battery Volt;6.10;red_low;6.4;red;\"battery; low\"\n",
};
constexpr const char* kLate = "2016-03-31T13:20:05Z;FCPU TEMP 0;80.00;red_high;70;red;\n";

TEST_F(ArchiveAlarmsTest, ListsTheValuesBeyondLimitsInTimeOrder) {
  const Run run = Alarms({});
  EXPECT_EQ(run.status, 3) << run.err;
  std::string expected = kHeader;
  for (const char* line : kFirstPass) expected += line;
  expected += kLate;
  EXPECT_EQ(run.out, expected);
  EXPECT_NE(
      run.err.find("limits \"nominal\" (" + limits_ + "): 2 channels out of limits in 13 beacons, 2 red"),
      std::string::npos)
      << run.err;

  AlarmsRequest comma;
  comma.decimal_separator = ',';
  EXPECT_NE(Alarms(comma).out.find("Battery Volt;6,10;red_low;6,4;red;"), std::string::npos);
}

TEST_F(ArchiveAlarmsTest, ARunBegunBeforeTheRangeCarriesIntoIt) {
  // From beacon 9: beacons 7 and 8 before it make the battery's run of 3 (a missing value between
  // them would not count); up to beacon 10 without it.
  AlarmsRequest request;
  request.from = kPassStart + 90;
  request.to = kPassStart + 100;
  const Run run = Alarms(request);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kHeader) + kFirstPass[3]);
  EXPECT_NE(run.err.find("1 channel out of limits in 1 beacon"), std::string::npos) << run.err;

  request.to = kYearLater + 1;
  std::string expected = kHeader;
  for (size_t i = 3; i < std::size(kFirstPass); ++i) expected += kFirstPass[i];
  EXPECT_EQ(Alarms(request).out, expected + kLate);

  request.from = kYearLater;
  EXPECT_EQ(Alarms(request).out, std::string(kHeader) + kLate);
  request.from = kYearLater + 1;
  const Run empty = Alarms(request);
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, kHeader);
  EXPECT_NE(empty.err.find("no channel out of limits in 0 beacons"), std::string::npos) << empty.err;
}

TEST_F(ArchiveAlarmsTest, AnotherSetOfTheFileIsChosenByName) {
  AlarmsRequest request;
  request.set = "safe_mode";
  const Run safe = Alarms(request);
  EXPECT_EQ(safe.status, 0) << safe.err;
  EXPECT_EQ(safe.out, kHeader);
  EXPECT_NE(safe.err.find("limits \"safe_mode\""), std::string::npos) << safe.err;

  request.set = "SAFE_MODE";
  const Run unknown = Alarms(request);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_FALSE(unknown.opened);
  EXPECT_NE(
      unknown.err.find("no limit set \"SAFE_MODE\" in " + limits_ + " (it holds \"nominal\", \"safe_mode\")"),
      std::string::npos)
      << unknown.err;

  // The set given wins over the file's "active", which is not looked at then: the window and
  // vorsta-decode, which use it, refuse such a file, alarms --set does not.
  request.limits = folder_.Write("other.yaml", "active: gone\n" + std::string(kLimits).substr(16));
  request.set = "nominal";
  const Run chosen = Alarms(request);
  EXPECT_EQ(chosen.status, 3) << chosen.err;
  EXPECT_EQ(chosen.out, Alarms({}).out);
  request.set.reset();
  EXPECT_NE(Alarms(request).err.find("other.yaml:1: the active set \"gone\" is not among the sets"),
            std::string::npos);
}

// Names and notes of a limits file reach the terminal without their control characters: an escape
// sequence there (one sets the title, one clears the screen) would act on the user's terminal.
TEST_F(ArchiveAlarmsTest, NamesAndNotesReachTheTerminalWithoutControlCharacters) {
  AlarmsRequest request;
  request.limits = folder_.Write("escapes.yaml",
                                 "active: \"night\\e]0;owned\\a\"\nsets:\n  \"night\\e]0;owned\\a\":\n"
                                 "    \"FCPU TEMP 0\": {red_high: 70, note: \"hot\\e[2J\\x9b2J\"}\n");
  const Run run = Alarms(request);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("limits \"night?]0;owned?\""), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(";red;hot?[2J?2J\n"), std::string::npos) << run.out;
  request.set = "day\x1b[2J";
  const Run unknown = Alarms(request);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no limit set \"day?[2J\""), std::string::npos) << unknown.err;
  for (const std::string& text : {run.out, run.err, unknown.err}) {
    EXPECT_EQ(text.find_first_of("\x1b\x07"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
  }
}

TEST_F(ArchiveAlarmsTest, ALimitsFileItCannotUseStopsItBeforeTheArchive) {
  const struct {
    const char* name;
    const char* text;  // nullptr: no such file
    const char* error;
  } cases[] = {
      {"typo.yaml", "active: nominal\nsets:\n  nominal:\n    \"Batery Volt\": {red_low: 6}\n", "Batery Volt"},
      {"crossed.yaml",
       "active: nominal\nsets:\n  nominal:\n    \"Battery Volt\": {red_low: 9, red_high: 8}\n",
       "crossed.yaml:4: \"Battery Volt\": red_low 9 is above red_high 8"},
      {"absent.yaml", nullptr, "absent.yaml"},
  };
  for (const auto& c : cases) {
    AlarmsRequest request;
    request.limits = c.text != nullptr ? folder_.Write(c.name, c.text) : folder_.File(c.name);
    const Run run = Alarms(request);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_FALSE(run.opened) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(run.err.starts_with("vorsta-archive: ")) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vorsta
