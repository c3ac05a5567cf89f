// The PostgreSQL server of a test binary: started on first use, stopped and removed when the binary
// ends. Missing server binaries skip the tests that need it, unless VORSTA_REQUIRE_POSTGRES=1 (as in
// CI) makes that a failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "local_postgres.h"

namespace vorsta {

// The server, or nullptr when it cannot run here (the reason in TestPostgresProblem()).
LocalPostgres* TestPostgres();
const std::string& TestPostgresProblem();
bool TestPostgresRequired();

}  // namespace vorsta

#define VORSTA_NEED_POSTGRES()                                                         \
  do {                                                                                 \
    if (::vorsta::TestPostgres() == nullptr) {                                         \
      if (::vorsta::TestPostgresRequired()) FAIL() << ::vorsta::TestPostgresProblem(); \
      GTEST_SKIP() << ::vorsta::TestPostgresProblem();                                 \
    }                                                                                  \
  } while (false)
