// The state rules: each limit alone and one-sided limits, persistence, missing values, the states of
// a load (all at once and as a live session adds records), the alarm list and two sets of one file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "limits/channel_watch.h"
#include "limits/limits_file.h"
#include "limits/load_states.h"

namespace vorsta {
namespace {

// Stands for a missing value, both in a record and in a pushed value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Indices into TelemetryRecord::value that the "Battery Volt" and "Battery Temp" entries of the
// test sets watch.
constexpr int kBatteryVolt = 26;
constexpr int kBatteryTemp = 28;

// One letter a state: - no limit, n nominal, y yellow, r red, m missing value.
char Letter(LimitState state) {
  switch (state) {
    case LimitState::kNoLimit:
      return '-';
    case LimitState::kNominal:
      return 'n';
    case LimitState::kYellow:
      return 'y';
    case LimitState::kRed:
      return 'r';
    case LimitState::kMissing:
      return 'm';
  }
  // Reached only for a value outside the listed states.
  return '?';
}

// Each call uses a fresh ChannelWatch, so no persistence run carries over from another call.
std::string States(const ChannelLimits* limits, const std::vector<double>& values) {
  ChannelWatch watch(limits);
  std::string states;
  for (const double value : values) states.push_back(Letter(watch.Push(value)));
  return states;
}

// Any limit may be left out. Persistence defaults to 1, so a single violation changes the state.
ChannelLimits Limits(std::optional<double> red_low, std::optional<double> yellow_low,
                     std::optional<double> yellow_high, std::optional<double> red_high, int persistence = 1) {
  ChannelLimits limits;
  limits.red_low = red_low;
  limits.yellow_low = yellow_low;
  limits.yellow_high = yellow_high;
  limits.red_high = red_high;
  limits.persistence = persistence;
  return limits;
}

// Values walk from far below to far above the limits 6.5 / 7 / 8.3 / 8.5 of the example battery,
// touching each limit exactly (a value on a limit is within it).
TEST(ChannelWatch, EachLimitAloneAndOneSided) {
  // Traced with all four limits: 6.0 is red, 6.5 on red_low is yellow, 6.8 is yellow, 7.0 to 8.3
  // are nominal, 8.4 and 8.5 are yellow, and 9.0 is red.
  const std::vector<double> walk = {6.0, 6.5, 6.8, 7.0, 7.5, 8.3, 8.4, 8.5, 9.0};
  const std::nullopt_t none = std::nullopt;
  const struct {
    const char* what;
    ChannelLimits limits;
    const char* states;
  } cases[] = {
      {"red_low alone", Limits(6.5, none, none, none), "rnnnnnnnn"},
      {"yellow_low alone", Limits(none, 7.0, none, none), "yyynnnnnn"},
      {"yellow_high alone", Limits(none, none, 8.3, none), "nnnnnnyyy"},
      {"red_high alone", Limits(none, none, none, 8.5), "nnnnnnnnr"},
      {"low side only", Limits(6.5, 7.0, none, none), "ryynnnnnn"},
      {"high side only", Limits(none, none, 8.3, 8.5), "nnnnnnyyr"},
      {"all four", Limits(6.5, 7.0, 8.3, 8.5), "ryynnnyyr"},
      {"red only, both sides", Limits(6.5, none, none, 8.5), "rnnnnnnnr"},
  };
  for (const auto& c : cases) EXPECT_EQ(States(&c.limits, walk), c.states) << c.what;
  EXPECT_EQ(States(nullptr, walk), "---------") << "no limits";
  const ChannelLimits note_only;
  // Without any limit, a missing value also gives '-' rather than 'm'.
  EXPECT_EQ(States(&note_only, {1.0, kNaN}), "--") << "an entry without any limit limits nothing";
}

TEST(ChannelWatch, PersistenceNeedsThatManyViolationsInARow) {
  const ChannelLimits limits = Limits(6.5, 7.0, 8.3, 8.5, 3);
  const struct {
    const char* what;
    std::vector<double> values;
    const char* states;
  } cases[] = {
      {"a run of 2 changes nothing", {7.5, 9.0, 9.0, 7.5, 9.0, 9.0, 7.5}, "nnnnnnn"},
      {"a run of 3 turns red on the third", {7.5, 9.0, 9.0, 9.0, 9.0, 7.5}, "nnnrrn"},
      {"yellow, then red, each after 3", {8.4, 8.4, 8.4, 9.0, 9.0, 9.0, 8.4, 7.5}, "nnyyyryn"},
      {"a red value in a yellow run counts as a violation", {8.4, 9.0, 8.4, 8.4}, "nnyy"},
      {"low and high side in one run", {6.0, 9.0, 6.0}, "nnr"},
      {"missing values neither break nor extend a run", {9.0, kNaN, 9.0, kNaN, 9.0, 7.5}, "nmnmrn"},
  };
  // Traced with persistence 3: three values of 8.4 turn yellow on the third, the 9.0 values extend
  // that run and turn red on the third 9.0, and 7.5 ends it. In the last case the third 9.0 turns
  // red even though missing values lie between.
  for (const auto& c : cases) EXPECT_EQ(States(&limits, c.values), c.states) << c.what;
}

TEST(ChannelWatch, StreamAlarmsCarryARunAcrossChunksAndNameTheLimitCrossed) {
  const ChannelLimits limits = Limits(6.5, 7.0, std::nullopt, 8.5, 2);
  ChannelWatch watch(&limits);
  std::vector<StreamAlarm> alarms;
  const std::vector<TimedValue> first = {{100, 7.5}, {110, 9.0}};
  const std::vector<TimedValue> second = {{120, 9.5}, {130, 6.8}, {140, 6.0}, {150, 6.2}};
  // The same watch takes both chunks with persistence 2. The 9.0 at time 110 is only the first
  // violation, so the first chunk raises nothing, and 9.5 at 120 completes the run as red.
  AppendStreamAlarms(watch, limits, first, alarms);
  EXPECT_TRUE(alarms.empty());
  AppendStreamAlarms(watch, limits, second, alarms);
  ASSERT_EQ(alarms.size(), 4u);
  EXPECT_EQ(alarms[0].time, 120);
  EXPECT_EQ(alarms[0].state, LimitState::kRed);
  EXPECT_EQ(alarms[0].limit, LimitKind::kRedHigh);
  EXPECT_EQ(alarms[0].limit_value, 8.5);
  EXPECT_EQ(alarms[1].state, LimitState::kYellow) << "6.8 after 9.5: two violations, one of them yellow";
  EXPECT_EQ(alarms[1].limit, LimitKind::kYellowLow);
  EXPECT_EQ(alarms[2].state, LimitState::kYellow) << "6.0 is the first red of its run";
  EXPECT_EQ(alarms[2].limit, LimitKind::kYellowLow);
  EXPECT_EQ(alarms[3].state, LimitState::kRed);
  EXPECT_EQ(alarms[3].limit, LimitKind::kRedLow);
}

TEST(CrossedLimit, AYellowStateWithoutAYellowLimitOnThatSideNamesTheRedOne) {
  const ChannelLimits limits = Limits(6.5, 7.0, std::nullopt, 8.5);
  // With no yellow_high, a yellow state at 9.0 names red_high, and 7.5, within every limit, names
  // none.
  EXPECT_EQ(CrossedLimit(limits, 9.0, LimitState::kYellow), LimitKind::kRedHigh);
  EXPECT_EQ(CrossedLimit(limits, 6.0, LimitState::kYellow), LimitKind::kYellowLow);
  EXPECT_EQ(CrossedLimit(limits, 6.0, LimitState::kRed), LimitKind::kRedLow);
  EXPECT_EQ(CrossedLimit(limits, 7.5, LimitState::kYellow), std::nullopt);
}

// Two sets of one file: the active one decides, the other is there for a change of mode.
constexpr char kTwoSets[] = R"(active: safe_mode
sets:
  nominal:
    "Battery Volt": {red_low: 6.5, yellow_low: 7.0, yellow_high: 8.3, red_high: 8.5, persistence: 2,
                     note: "battery"}
    "Battery Temp": {yellow_high: 40}
  safe_mode:
    "Battery Volt": {red_low: 6.0, yellow_low: 6.5}
)";

void AddRecord(RecordStore& store, const char* time, double volts, double celsius) {
  TelemetryRecord* record = store.Append();
  record->time_text = time;
  record->value[kBatteryVolt] = volts;
  record->value[kBatteryTemp] = celsius;
}

TEST(LoadLimitStates, TwoSetsGiveTheirOwnStates) {
  const LimitsRead read = ParseLimits(kTwoSets, "two_sets.yaml");
  ASSERT_TRUE(read.limits) << read.error;
  EXPECT_EQ(read.limits->Active().name, "safe_mode");
  RecordStore store;
  // Traced: the active safe_mode set has no temperature entry, and its volts are nominal at 6.8
  // and yellow below 6.5. Nominal needs 2 violations in a row for volts: 6.8 alone stays nominal,
  // 6.4 makes two with one of them only yellow, and 6.3 makes two reds. Temperature above 40 turns
  // yellow at once, and the NaN is missing.
  AddRecord(store, "2015-02-25 13:20:05 UTC", 6.8, 41);
  AddRecord(store, "2015-02-25 13:20:15 UTC", 6.4, 42);
  AddRecord(store, "2015-02-25 13:20:25 UTC", 6.3, kNaN);

  LoadLimitStates safe(read.limits->Active());
  safe.Update(store);
  LoadLimitStates nominal(*read.limits->Find("nominal"));
  nominal.Update(store);

  std::string safe_states;
  std::string nominal_states;
  for (int n = 1; n <= 3; ++n) {
    safe_states += {Letter(safe.State(n, kBatteryVolt)), Letter(safe.State(n, kBatteryTemp))};
    nominal_states += {Letter(nominal.State(n, kBatteryVolt)), Letter(nominal.State(n, kBatteryTemp))};
  }
  EXPECT_EQ(safe_states, "n-y-y-");
  EXPECT_EQ(nominal_states, "nyyyrm");
  EXPECT_FALSE(safe.AnyRed());
  EXPECT_TRUE(nominal.AnyRed());
  // Nominal has volts and temperature out of limits, while safe has only volts.
  EXPECT_EQ(ChannelsOutOfLimitsText(nominal.ChannelsOutOfLimits()), "2 channels out of limits");
  EXPECT_EQ(ChannelsOutOfLimitsText(safe.ChannelsOutOfLimits()), "1 channel out of limits");
  EXPECT_EQ(nominal.State(4, kBatteryVolt), LimitState::kNoLimit) << "beyond the load";
}

TEST(LoadLimitStates, ALiveSessionAddingRecordsGetsTheStatesOfAWholeLoad) {
  const LimitsRead read = ParseLimits(kTwoSets, "two_sets.yaml");
  ASSERT_TRUE(read.limits) << read.error;
  const LimitSet& set = *read.limits->Find("nominal");
  // Traced with persistence 2: 8.6 starts a run, so records 3 and 4 at 8.7 are red. Then 6.9
  // starts a low run, record 7 at 6.4 is yellow, and records 8 and 9 at 6.3 and 6.2 are red. That
  // gives 4 red and 1 yellow.
  const double volts[] = {7.5, 8.6, 8.7, 8.7, 7.5, 6.9, 6.4, 6.3, 6.2, 7.5};
  RecordStore store;
  LoadLimitStates live(set);
  // Update runs after each new record, as in a live session, and must give the same per-record
  // states as one Update over the whole store.
  for (const double v : volts) {
    AddRecord(store, "", v, 20);
    live.Update(store);
  }
  LoadLimitStates whole(set);
  whole.Update(store);
  for (int n = 1; n <= store.RecordCount(); ++n) {
    EXPECT_EQ(live.State(n, kBatteryVolt), whole.State(n, kBatteryVolt)) << n;
  }
  EXPECT_EQ(whole.RedRecords(kBatteryVolt), 4);
  EXPECT_EQ(whole.YellowRecords(kBatteryVolt), 1);

  // The newest alarms only, as a live session asks for them.
  const std::vector<Alarm> recent = whole.Alarms(store, 8);
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].record, 8);
  EXPECT_EQ(recent[0].limit, LimitKind::kRedLow);
  EXPECT_EQ(recent[0].limit_value, 6.5);

  const std::vector<ChannelViolations> violations = whole.Violations(store);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(violations[0].channel, kBatteryVolt);
  EXPECT_EQ(violations[0].worst.record, 9) << "6.2 lies farthest beyond red_low 6.5";

  // A new load in the same store starts over.
  store.Reset();
  AddRecord(store, "", 7.5, 20);
  live.Update(store);
  EXPECT_EQ(live.RecordCount(), 1);
  EXPECT_EQ(live.RedRecords(kBatteryVolt), 0);
  EXPECT_EQ(live.State(1, kBatteryVolt), LimitState::kNominal);
}

TEST(LimitsTooltipText, GivesTheBandsThePersistenceAndTheNote) {
  const LimitsRead read = ParseLimits(kTwoSets, "two_sets.yaml");
  ASSERT_TRUE(read.limits) << read.error;
  const LimitSet& nominal = *read.limits->Find("nominal");
  // The comma decimal mark shows in 8,3 and 6,5. A persistence above 1 and a note each add a line,
  // and a channel with no entry in the set gets its own text.
  EXPECT_EQ(LimitsTooltipText(nominal, kBatteryVolt, ','),
            "limits \"nominal\": yellow below 7 V or above 8,3 V, red below 6,5 V or above 8,5 V\n"
            "after 2 beacons in a row\nbattery");
  EXPECT_EQ(LimitsTooltipText(nominal, kBatteryTemp, '.'), "limits \"nominal\": yellow above 40 degC");
  EXPECT_EQ(LimitsTooltipText(nominal, 0, '.'), "no limits in set \"nominal\"");
}

}  // namespace
}  // namespace vorsta
