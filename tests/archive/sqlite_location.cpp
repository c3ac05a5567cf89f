#include "archive_location.h"

namespace vorsta {

std::string NewArchiveLocation(const TempFolder& folder) { return folder.File("data/vorsta/archive.sqlite"); }

}  // namespace vorsta
