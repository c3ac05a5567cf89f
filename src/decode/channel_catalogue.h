// The 125 housekeeping channels of a VORSTA beacon: name, unit, how the record view shows the value,
// and the group (tab and frame) of the window that holds the channel's row. Index 0..124 is the one
// key everywhere: record values, window rows and export columns.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorsta {

// Fixes the size of kChannelCatalogue and the bound of IsChannel. More initialisers than this fail
// to compile. Fewer initialisers leave the rest value-initialised with empty names, which
// NamesAreUnique rejects, so the table must hold exactly this many entries.
inline constexpr int kChannelCount = 125;

// Chooses how the record view formats a channel's value; each catalogue entry carries exactly one
// class.
enum class DisplayClass {
  // The static_assert checks only that channel 0 carries this class; a second kTime entry would
  // still compile.
  kTime,         // whole seconds, " sec  -> ", then the date (channel 0 only)
  // Used for counters, process IDs, memory, RSSI, byte counts, angles and the IOE state and mode
  // of EPS and ADCS1 (66, 67, 71, 72). Under half to even, 2.5 shows as 2 and 3.5 as 4.
  kWhole,        // nearest whole number, half to even
  // Most channels use this class. It also covers the MZINT IOE state and mode channels 97 to 100
  // and the Rivuvi counters 101 to 103.
  kTwoDecimals,  // pattern "0.00"
};

// Where a channel row sits in the window: the frames of the first three tabs and the magnetometer tab.
enum class ChannelGroup {
  // Holds channels 0 to 12, 18, 19, 21 and 23: the clock, task and process counts, memory, storage
  // use, and the FCPU temperatures, current and 3V3 voltage.
  kFcpu,          // tab 1, frame "FCPU"
  // Holds channels 73 to 96: the four face magnetometers, the internal and external temperatures,
  // and the photodiodes. These sit on tab 1, not on the magnetometer tab.
  kSolar,         // tab 1, frame "Solar"
  // Holds channels 26 to 67: battery and bus readings, the per-face panel, output and temperature
  // readings, and the EPS IOE state and mode. The frame title ends in a space, unlike the
  // kEpsStates title.
  kEps,           // tab 2, frame "EPS "
  // Holds channels 68 to 72: three TCB temperatures and the ADCS1 IOE state and mode.
  kTcb,           // tab 3, frame "TCB"
  // Holds channels 101 to 109: the Rivuvi counters and the REVODA supply, temperature, rail
  // voltage and exit status rows.
  kRevoda,        // tab 3, frame "REVODA"
  // Holds channels 13 to 17, 20, 22, 24 and 25, the Lithium and LI rows, which are interleaved
  // with FCPU channels in index order.
  kRadio,         // tab 3, frame "Radio"
  // Holds channels 97 to 100, the MZINT IOE state and mode rows. This is a separate frame from
  // kEps even though both titles read EPS.
  kEpsStates,     // tab 3, frame "EPS"
  // Holds channels 110 to 124, including the satellite position channels 114 to 116 that
  // kSatAzChannel and its neighbours name.
  kMagnetometer,  // tab 4, rows directly on the tab
};

// One catalogue entry. Every field is a view of a string literal or an enum value, so the whole
// table is constexpr and usable in static_asserts and in ChannelByName at compile time.
struct ChannelInfo {
  // The display text and the lookup key. It must be non-empty and unique with ASCII case ignored,
  // both checked at compile time. It may hold spaces, '#', '+', '-' and '.'.
  std::string_view name;
  // May be empty. ChannelTitle appends the unit in parentheses only when it is non-empty, so
  // labels such as "N/A" and "raw" do appear in chart titles.
  std::string_view unit;
  // False for the one unit label the catalogue leaves as the window made it (channel 109).
  bool unit_written;
  // Selects which DisplayClass formatting the record view applies to this channel's value.
  DisplayClass display;
  // Selects the window frame for the row. Index order and group order differ, so one group's rows
  // are not contiguous in the table (kFcpu is 0 to 12, then 18, 19, 21 and 23).
  ChannelGroup group;
};

// An entry's position is its channel number, which record values, window rows and export columns
// all use. Inserting or reordering entries renumbers every later channel, kChannelCount must
// change with the entry count, and the trailing index remarks and the literal kSat*Channel
// constants below do not follow on their own.
inline constexpr std::array<ChannelInfo, kChannelCount> kChannelCatalogue = {{
    {"RTC Unix Time", "sec", true, DisplayClass::kTime, ChannelGroup::kFcpu},                     // 0
    {"NumResets", "", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                           // 1
    {"avgNumActiveTasks1", "", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},            // 2
    {"avgNumActiveTasks5", "", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},            // 3
    {"avgNumActiveTasks15", "", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},           // 4
    {"curNumRunnableTasks", "", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                 // 5
    {"totNumProcesses", "", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                     // 6
    {"lastProcessPID", "", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                      // 7
    {"totMem", "kB", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                            // 8
    {"freeMem", "kB", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                           // 9
    {"ADCS Enable Status", "", true, DisplayClass::kWhole, ChannelGroup::kFcpu},                  // 10
    {"SD Usage", "MB", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},                    // 11
    {"Datamnt Usage", "MB", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},               // 12
    {"Lithium Op Count", "", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},             // 13
    {"Lithium MSP430 Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},     // 14
    {"Lithium RSSI", "dBm", true, DisplayClass::kWhole, ChannelGroup::kRadio},                    // 15
    {"Lithium #RX", "Bytes", true, DisplayClass::kWhole, ChannelGroup::kRadio},                   // 16
    {"Lithium #TX", "Bytes", true, DisplayClass::kWhole, ChannelGroup::kRadio},                   // 17
    {"FCPU TEMP 0", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},              // 18
    {"FCPU TEMP 1", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},              // 19
    {"LI 3V3 Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},                 // 20
    {"FCPU 3V3 Curr", "mA", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},               // 21
    {"LI 3V3 Curr", "mA", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},                // 22
    {"FCPU 3V3 Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kFcpu},                // 23
    {"LI VBATT Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},               // 24
    {"LI VBATT Curr", "mA", true, DisplayClass::kTwoDecimals, ChannelGroup::kRadio},              // 25
    {"Battery Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                  // 26
    {"Battery Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                  // 27
    {"Battery Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 28
    {"Battery Bus Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 29
    {"Battery Bus Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 30
    {"5V Bus Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                   // 31
    {"5V Bus Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                   // 32
    {"5V Input Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                 // 33
    {"3.3V Bus Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                 // 34
    {"3.3V Bus Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                 // 35
    {"3.3V Input Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 36
    {"Output Reg Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},            // 37
    {"EPS 5V Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                   // 38
    {"EPS 5V Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                   // 39
    {"EPS 3.3 Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                  // 40
    {"EPS 3.3V Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                 // 41
    {"Y- panel Volt B", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 42
    {"Y- panel Curr B", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 43
    {"Y- output Volt", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 44
    {"Y- output Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 45
    {"Y- module Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},             // 46
    {"Y- board Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 47
    {"X+ panel Volt B", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 48
    {"X+ panel Curr B", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 49
    {"X+ output Volt", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 50
    {"X+ output Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 51
    {"X+ module Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},             // 52
    {"X+ board Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 53
    {"X- panel Volt B", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 54
    {"X- panel Curr B", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 55
    {"X- output Volt", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 56
    {"X- output Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 57
    {"X- module Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},             // 58
    {"X- board Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 59
    {"Y+ panel Volt B", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 60
    {"Y+ panel Curr B", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},               // 61
    {"Y+ output Volt", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 62
    {"Y+ output Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},                // 63
    {"Y+ module Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},             // 64
    {"Y+ board Temp", "degC", true, DisplayClass::kTwoDecimals, ChannelGroup::kEps},              // 65
    {"EPS IOE STATE", "N/A", true, DisplayClass::kWhole, ChannelGroup::kEps},                     // 66
    {"EPS IOE MODE", "N/A", true, DisplayClass::kWhole, ChannelGroup::kEps},                      // 67
    {"TCB TEMP 0", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kTcb},                // 68
    {"TCB TEMP 1", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kTcb},                // 69
    {"TCB TEMP 2", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kTcb},                // 70
    {"ADCS1 IOE STATE", "N/A", true, DisplayClass::kWhole, ChannelGroup::kTcb},                   // 71
    {"ADCS1 IOE MODE", "N/A", true, DisplayClass::kWhole, ChannelGroup::kTcb},                    // 72
    {"Y+ MAG X", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 73
    {"Y+ MAG Y", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 74
    {"Y+ MAG Z", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 75
    {"X+ MAG X", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 76
    {"X+ MAG Y", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 77
    {"X+ MAG Z", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 78
    {"Y- MAG X", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 79
    {"Y- MAG Y", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 80
    {"Y- MAG Z", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 81
    {"X- MAG X", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 82
    {"X- MAG Y", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 83
    {"X- MAG Z", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},                // 84
    {"Y+ internal Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 85
    {"Y+ external Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 86
    {"X+ internal Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 87
    {"X+ external Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 88
    {"Y- internal Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 89
    {"Y- external Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 90
    {"X- internal Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 91
    {"X- external Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},        // 92
    {"Y+ Photodiode", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},               // 93
    {"X+ Photodiode", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},               // 94
    {"Y- Photodiode", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},               // 95
    {"X- Photodiode", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kSolar},               // 96
    {"MZINT IOE1 STATE", "N/A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEpsStates},      // 97
    {"MZINT IOE1 MODE", "N/A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEpsStates},       // 98
    {"MZINT IOE2 STATE", "N/A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEpsStates},      // 99
    {"MZINT IOE2 MODE", "N/A", true, DisplayClass::kTwoDecimals, ChannelGroup::kEpsStates},       // 100
    {"Rivuvi GPIO status data", "raw", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},  // 101
    {"Rivuvi Completed Runs", "raw", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},    // 102
    {"Rivuvi Aborted Runs", "raw", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},      // 103
    {"REVODA VBATT Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},          // 104
    {"REVODA VBATT Curr", "A", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},          // 105
    {"REVODA Temp", "deg C", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},            // 106
    {"REVODA 2.5V Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},           // 107
    {"REVODA 1.0V Volt", "V", true, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},           // 108
    {"REVODA exit status", "", false, DisplayClass::kTwoDecimals, ChannelGroup::kRevoda},         // 109
    {"Mag F X-", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},         // 110
    {"Mag F X+", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},         // 111
    {"Mag F Y-", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},         // 112
    {"Mag F Y+", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},         // 113
    {"Sat Az", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 114
    {"Sat El", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 115
    {"Sat Illum", "%", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                  // 116
    {"Dir X-", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 117
    {"Dir X+", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 118
    {"Dir Y-", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 119
    {"Dir Y+", "deg", true, DisplayClass::kWhole, ChannelGroup::kMagnetometer},                   // 120
    {"Mag Fc X-", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},        // 121
    {"Mag Fc X+", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},        // 122
    {"Mag Fc Y-", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},        // 123
    {"Mag Fc Y+", "Gauss", true, DisplayClass::kTwoDecimals, ChannelGroup::kMagnetometer},        // 124
}};

// Guards indexing into kChannelCatalogue, as ChannelTitle does. Both -1, the not-found result of
// the lookups, and 125 fail.
constexpr bool IsChannel(int channel) { return channel >= 0 && channel < kChannelCount; }

// The satellite position channels, copied from the last KISS info frame.
inline constexpr int kSatAzChannel = 114;
// A literal index of "Sat El"; it stays equal to ChannelByName("Sat El") only while the table
// order is unchanged.
inline constexpr int kSatElChannel = 115;
// The index of "Sat Illum", a percentage that the record view shows as a whole number.
inline constexpr int kSatIllumChannel = 116;

// The channel of that exact name, or -1.
constexpr int ChannelByName(std::string_view name) {
  // A linear, case-sensitive scan that runs at compile time when used in a constant expression.
  // "Sat Az" gives 114, and "sat az" gives -1.
  for (size_t i = 0; i < kChannelCatalogue.size(); ++i) {
    // Returns the first match; names are unique, so there is at most one.
    if (kChannelCatalogue[i].name == name) return static_cast<int>(i);
  }
  // -1 fails IsChannel, so callers can pass the result straight to that check.
  return -1;
}

// The channel whose name is this one with case ignored (ASCII letters; names are unique that way too),
// or -1: what a user types.
int ChannelByNameIgnoringCase(std::string_view name);

// Up to `count` channels whose names come nearest to a text that names none, nearest first: names
// that hold the text come first, then names a few letters away from it; none when nothing is near.
std::vector<int> NearestChannels(std::string_view text, size_t count);

// The history chart title: the name, and " (unit)" when the unit is not empty.
std::string ChannelTitle(int channel);

}  // namespace vorsta
