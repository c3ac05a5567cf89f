// A store test's archive and the helpers its checks share: open it, keep beacons, read them all back,
// and expect the consistency check to find nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "support/temp_folder.h"

namespace vorsta {

class ArchiveFixture : public testing::Test {
 protected:
  std::unique_ptr<ArchiveStore> Open() {
    ArchiveOpenResult opened = OpenArchive(path_);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
  }
  KeepSummary Keep(ArchiveStore& store, const std::vector<BeaconToKeep>& beacons) {
    const KeepResult result = store.Keep(beacons);
    EXPECT_TRUE(result.ok) << result.error;
    return result.summary;
  }
  std::vector<ArchivedBeacon> All(ArchiveStore& store) {
    std::vector<ArchivedBeacon> beacons;
    const StoreStatus status =
        store.ForEachBeacon({INT64_MIN / 2, INT64_MAX / 2}, [&](const ArchivedBeacon& b) {
          beacons.push_back(b);
          return true;
        });
    EXPECT_TRUE(status.ok) << status.error;
    return beacons;
  }
  void ExpectSound(ArchiveStore& store) {
    const CheckReport report = store.Check();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  }

  TempFolder folder_;
  std::string path_;  // the archive's location, set by the test
};

}  // namespace vorsta
