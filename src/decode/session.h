// One decoding session: the readers' shared state, the record store and the continuum store. The
// window and the batch decoder each own one; tests build their own.
#pragma once

#include "decode/record_store.h"
#include "ingest/continuum_store.h"
#include "ingest/ingest_state.h"

namespace vorsta {

struct Session {
  IngestState ingest;
  RecordStore store;
  ContinuumStore continuum;
};

}  // namespace vorsta
