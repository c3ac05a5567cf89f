// The share queue held in memory, under the rules every share queue keeps.
#include "share/memory_share_queue.h"

#include "support/share_queue_contract.h"

namespace vorsta {
namespace {

// One queue for the test; every sender of the run shares it, and it lives as long as the run.
class MemoryPlace : public ShareQueuePlace {
 public:
  ShareQueue* Open() override { return &queue_; }
  void CloseAll() override {}

 private:
  MemoryShareQueue queue_;
};

INSTANTIATE_TEST_SUITE_P(Queue, ShareQueueContract,
                         testing::Values(ShareQueueKind{"Memory",
                                                        [] { return std::make_unique<MemoryPlace>(); }}),
                         ShareQueueKindName);

}  // namespace
}  // namespace vorsta
