// The share queue's rules as one suite that runs over every queue: the one in memory and the one kept in
// an archive on each back end. Each queue's tests instantiate ShareQueueContract with a ShareQueueKind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "share/share_queue.h"

namespace vorsta {

// Where one test's queue lives. Each Open() is one more program on it (the archive opened again; in
// memory, a second sender of the same run on the same queue); CloseAll() ends them all, and what the
// queue holds stays for the next Open() (the archive's file or database; the queue in memory itself).
class ShareQueuePlace {
 public:
  virtual ~ShareQueuePlace() = default;
  // The place keeps what it opens; nullptr, the test failed, when the queue cannot be opened.
  virtual ShareQueue* Open() = 0;
  virtual void CloseAll() = 0;
};

struct ShareQueueKind {
  std::string name;  // names the instantiated tests
  // A new, empty queue for one test; nullptr when this kind cannot run here (the test is skipped,
  // unless the maker failed it).
  std::function<std::unique_ptr<ShareQueuePlace>()> make;
};

// The kind's name where GoogleTest shows a parameter.
void PrintTo(const ShareQueueKind& kind, std::ostream* out);

class ShareQueueContract : public testing::TestWithParam<ShareQueueKind> {
 protected:
  void SetUp() override;
  ShareQueue* Open() { return place_->Open(); }
  void CloseAll() { place_->CloseAll(); }

 private:
  std::unique_ptr<ShareQueuePlace> place_;
};

std::string ShareQueueKindName(const testing::TestParamInfo<ShareQueueKind>& info);

}  // namespace vorsta
