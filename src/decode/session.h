// One decoding session: the record store of the current load and the continuum store. The window
// and the batch decoder each own one; tests build their own.
#pragma once

#include "decode/record_store.h"
#include "ingest/continuum_store.h"

namespace vorsta {

struct Session {
  RecordStore store;
  ContinuumStore continuum;
};

}  // namespace vorsta
