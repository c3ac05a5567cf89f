#include "bench_postgres.h"

#include <cstdio>

namespace vorsta {

BenchPostgres BenchPostgresArchive(const std::string& given_location) {
  BenchPostgres bench;
  if (!given_location.empty()) {
    bench.location = given_location;
    return bench;
  }
  // Durable commits, and a WAL large enough that a million beacons do not force a checkpoint every
  // few seconds.
  std::string problem;
  bench.server = LocalPostgres::Launch(problem, "-c max_wal_size=4GB -c shared_buffers=256MB");
  if (!bench.server) {
    std::fprintf(stderr, "no PostgreSQL server: %s\n", problem.c_str());
    return bench;
  }
  bench.location = bench.server->NewDatabase();
  return bench;
}

}  // namespace vorsta
