// One decoding session: the readers' shared state and the record store. The window and the batch
// decoder each own one; tests build their own.
#pragma once

#include "decode/record_store.h"
#include "ingest/ingest_state.h"

namespace vorsta {

struct Session {
  IngestState ingest;
  RecordStore store;
};

}  // namespace vorsta
