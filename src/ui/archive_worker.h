// The telemetry archive as the window's archive thread uses it, and only that thread: one store, opened
// when first needed (again after a server stopped answering), the answers to queries, and the beacons of
// loads and live sessions kept a transaction at a time, in the order they were handed on. A server that
// fails a transaction is tried again later, its beacons waiting meanwhile; an archive file that cannot
// be opened or written ends the keeping of that load or session, as it would fail again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "ui/keeping_queue.h"

namespace vorsta {

class ArchiveWorker {
 public:
  // options.access is chosen by each use: queries only read, keeping creates the archive when missing.
  explicit ArchiveWorker(const ArchiveOpenOptions& options) : options_(options) {}

  // Another archive from now on; the open one is closed.
  void SetLocation(std::string location);
  // A PostgreSQL server rather than a file.
  bool IsServer() const { return is_server_; }
  // Closes the store; the next use opens it again.
  void Close();

  // For queries: the store, opened to read when it is not open yet. Null with the reason; null with an
  // empty reason when there is no archive file yet (an archive with nothing in it, to a reader).
  ArchiveStore* ToRead(std::string& error);
  // The store to keep beacons in, created when missing; null with the reason.
  ArchiveStore* ToKeep(std::string& error);
  // The store to change, never created; null with the reason.
  ArchiveStore* ToChange(std::string& error);

  struct JobReport {
    int id = 0;
    KeepSummary kept;   // by every transaction of the job so far
    std::string error;  // why the rest of the job is not kept; empty while it goes on
    bool kept_any = false;
    bool finished = false;
  };
  struct KeepStep {
    std::vector<JobReport> reports;  // each job that changed
    bool retry = false;              // the server failed: try again later, the beacons still waiting
    std::string retry_reason;
  };

  // A load or live session whose receptions the station made.
  void AddJob(int id, std::shared_ptr<KeepingQueue> queue, std::string station);
  bool HasJobs() const { return !jobs_.empty(); }
  // Commits every transaction that is ready, job by job in the order they came.
  KeepStep KeepReady();

 private:
  struct Job {
    int id = 0;
    std::shared_ptr<KeepingQueue> queue;
    std::string station;                 // of every reception of the job
    std::vector<BeaconToArchive> taken;  // a transaction taken and not yet committed
    JobReport report;
  };

  ArchiveStore* ToWrite(ArchiveAccess access, std::string& error);
  // Ends the job: what waits is given up and said.
  void FailJob(Job& job, std::string error);

  ArchiveOpenOptions options_;
  std::string location_;
  bool is_server_ = false;
  std::unique_ptr<ArchiveStore> store_;
  bool writable_ = false;
  std::vector<Job> jobs_;
};

}  // namespace vorsta
