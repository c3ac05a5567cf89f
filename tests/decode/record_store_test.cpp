#include "decode/record_store.h"

#include <gtest/gtest.h>

namespace vorsta {
namespace {

TEST(RecordStore, ASecondLoadCountsOnlyItsOwnRecords) {
  RecordStore store;
  for (int i = 1; i <= 50; ++i) store.Append()->value[1] = i;
  store.Reset();
  EXPECT_EQ(store.RecordCount(), 0);
  for (int i = 1; i <= 20; ++i) store.Append()->value[1] = 100 + i;
  EXPECT_EQ(store.RecordCount(), 20);
  EXPECT_EQ(store.Record(20).value[1], 120);
  // Record numbers outside the load show no value, never one of an earlier load.
  EXPECT_TRUE(IsMissing(store.Record(21).value[1]));
  EXPECT_TRUE(IsMissing(store.Record(0).value[1]));
}

}  // namespace
}  // namespace vorsta
