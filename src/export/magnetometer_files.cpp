/*
 * Builds the text of the five magnetometer CSV files from a record store: a combined file with the
 * four panels side by side, and one file per panel that adds its direction column. Axis and F
 * values are multiplied by 100 before formatting, while the direction is formatted as it is. The
 * order of the panels comes from kMagnetometerBlocks, and the suffix order must match it. The
 * files are returned in memory, the combined one first.
 */
#include "export/magnetometer_files.h"

#include <array>
#include <string_view>

#include "decode/magnetometer.h"
#include "export/value_text.h"

namespace vorsta {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Panel file suffixes in the order of kMagnetometerBlocks: X-, X+, Y-, Y+.
constexpr std::array<std::string_view, 4> kPanelSuffixes = {"_mag_xm.csv", "_mag_xp.csv", "_mag_ym.csv",
                                                            "_mag_yp.csv"};

// Axis and field strength in centigauss, the direction in degrees as it is.
std::string Centigauss(double gauss, char decimal_separator) {
  // For example, 0.253 gauss becomes 25.3 before formatting; NaN stays NaN after the
  // multiplication.
  return FormatGeneralNumber(gauss * 100, decimal_separator);
}

// Strips only leading and trailing spaces; an empty or all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void AppendPanelHeader(std::string& line, const MagnetometerBlock& block) {
  const std::string panel = block.panel;
  line += panel + " mag_x;" + panel + " mag_y;" + panel + " mag_z;" + panel + " F";
}

void AppendPanelValues(std::string& line, const TelemetryRecord& record, const MagnetometerBlock& block,
                       char decimal_separator) {
  // Writes the x, y, z and F channels but not Fc, each preceded by ";", so the field before them
  // needs no trailing separator.
  for (const int channel : {block.x, block.y, block.z, block.f}) {
    line.push_back(';');
    line += Centigauss(record.value[static_cast<size_t>(channel)], decimal_separator);
  }
}

std::string CombinedFile(const RecordStore& store, char decimal_separator) {
  std::string text = "timestamp;";
  for (size_t b = 0; b < kMagnetometerBlocks.size(); ++b) {
    // The two separators between panel headers leave one empty column, which the rows match with
    // one ";" plus the ";" that AppendPanelValues writes before each value.
    if (b > 0) text += ";;";
    AppendPanelHeader(text, kMagnetometerBlocks[b]);
  }
  text += kLineEnd;
  for (int n = 1; n <= store.RecordCount(); ++n) {
    const TelemetryRecord& record = store.Record(n);
    // The combined file trims spaces from the time text, while the panel files write it as it is.
    text += TrimBlanks(record.time_text);
    for (size_t b = 0; b < kMagnetometerBlocks.size(); ++b) {
      // One empty field between two panels, as in the header.
      if (b > 0) text.push_back(';');
      AppendPanelValues(text, record, kMagnetometerBlocks[b], decimal_separator);
    }
    text += kLineEnd;
  }
  return text;
}

std::string PanelFile(const RecordStore& store, const MagnetometerBlock& block, char decimal_separator) {
  std::string text = "timestamp;";
  AppendPanelHeader(text, block);
  // Only the panel files carry the direction column.
  text += ";" + std::string(block.panel) + " dir";
  text += kLineEnd;
  for (int n = 1; n <= store.RecordCount(); ++n) {
    const TelemetryRecord& record = store.Record(n);
    text += record.time_text;
    AppendPanelValues(text, record, block, decimal_separator);
    text.push_back(';');
    text += FormatGeneralNumber(record.value[static_cast<size_t>(block.dir)], decimal_separator);
    text += kLineEnd;
  }
  return text;
}

}  // namespace

std::vector<MagnetometerFile> BuildMagnetometerFiles(const RecordStore& store, const std::string& base_name,
                                                     char decimal_separator) {
  std::vector<MagnetometerFile> files;
  // One combined file plus one file per block, which makes five with the four blocks.
  files.reserve(1 + kMagnetometerBlocks.size());
  files.push_back({base_name + "_mag.csv", CombinedFile(store, decimal_separator)});
  for (size_t b = 0; b < kMagnetometerBlocks.size(); ++b) {
    files.push_back({base_name + std::string(kPanelSuffixes[b]),
                     PanelFile(store, kMagnetometerBlocks[b], decimal_separator)});
  }
  return files;
}

}  // namespace vorsta
