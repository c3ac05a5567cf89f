// The share queue kept in the archive, under the rules every share queue keeps, on this binary's back
// end (an SQLite file or a PostgreSQL database): each opening is one more program on the archive.
#include <memory>
#include <vector>

#include "archive/archive.h"
#include "archive_location.h"
#include "support/share_queue_contract.h"

namespace vorsta {
namespace {

class ArchivePlace : public ShareQueuePlace {
 public:
  ArchivePlace() : location_(NewArchiveLocation(folder_)) {}
  bool Usable() const { return !location_.empty(); }

  ShareQueue* Open() override {
    ArchiveOpenResult opened = OpenArchive(location_);
    EXPECT_TRUE(opened.store) << opened.error;
    if (!opened.store) return nullptr;
    stores_.push_back(std::move(opened.store));
    return &stores_.back()->Shares();
  }
  void CloseAll() override { stores_.clear(); }

 private:
  TempFolder folder_;
  std::string location_;
  std::vector<std::unique_ptr<ArchiveStore>> stores_;
};

std::unique_ptr<ShareQueuePlace> NewArchivePlace() {
  auto place = std::make_unique<ArchivePlace>();
  if (!place->Usable()) return nullptr;
  return place;
}

INSTANTIATE_TEST_SUITE_P(Queue, ShareQueueContract,
                         testing::Values(ShareQueueKind{ArchiveBackEnd(), NewArchivePlace}),
                         ShareQueueKindName);

}  // namespace
}  // namespace vorsta
