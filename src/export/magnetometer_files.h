// The five magnetometer CSV files beside the log: "_mag.csv" with the four panels side by side and
// one file per panel with its field direction. Axis and field values in centigauss (x100).
#pragma once

#include <string>
#include <vector>

#include "decode/record_store.h"

namespace vorsta {

struct MagnetometerFile {
  std::string path;
  std::string content;
};

std::vector<MagnetometerFile> BuildMagnetometerFiles(const RecordStore& store, const std::string& base_name,
                                                     char decimal_separator);

}  // namespace vorsta
