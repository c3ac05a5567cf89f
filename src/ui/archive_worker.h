// The telemetry archive as the window's archive thread uses it, and only that thread: one store, opened
// when first needed (again after a server stopped answering), the answers to queries, and the beacons of
// loads and live sessions kept a transaction at a time, in the order they were handed on. A transaction
// a server does not take goes to the spool on disk (see archive_spool.h), and the server is tried again
// later, the spool first; a server that refuses for good (a wrong password, no such database) is not
// tried again until the location is set anew, everything meanwhile spooled. An archive file that cannot
// be opened or written ends the keeping of that load or session, as it would fail again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_spool.h"
#include "ui/keeping_queue.h"

namespace vorsta {

class ArchiveWorker {
 public:
  // options.access is chosen by each use: queries only read, keeping creates the archive when missing.
  ArchiveWorker(const ArchiveOpenOptions& options, std::string spool_folder)
      : options_(options), spool_(std::move(spool_folder)) {}

  // Another archive from now on; the open one is closed, and a server that refused is tried again.
  void SetLocation(std::string location);
  // Another spool folder from now on.
  void SetSpoolFolder(std::string folder) { spool_ = ArchiveSpool(std::move(folder)); }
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
    int64_t spooled = 0;        // beacons of the job waiting in the spool
    int64_t spool_dropped = 0;  // beacons lost: the spool was full or could not be written
    std::string spool_error;    // why, for the last that were
  };
  struct KeepStep {
    std::vector<JobReport> reports;  // each job that changed
    bool retry = false;              // the server failed: try again later, the beacons spooled
    std::string retry_reason;
    std::string refused;  // the server refuses for good: why; nothing is tried until the location is set
    bool kept = false;    // a transaction committed: the archive takes beacons again
  };

  // A load or live session whose receptions the station made.
  void AddJob(int id, std::shared_ptr<KeepingQueue> queue, std::string station);
  // The spool files of earlier sessions, kept as a job of their own; false when there are none.
  bool AddSpoolJob(int id);
  bool HasJobs() const { return !jobs_.empty(); }
  // Commits every transaction that is ready, job by job in the order they came, each job's spool files
  // first. try_server false: a retry is due later, so what is ready goes to the spool at once.
  KeepStep KeepReady(bool try_server = true);

 private:
  struct Job {
    int id = 0;
    std::shared_ptr<KeepingQueue> queue;  // null for the spool of earlier sessions
    std::string station;                  // of every reception of the job
    std::vector<BeaconToArchive> taken;   // a transaction taken and not yet committed
    std::vector<SpoolFile> spooled;       // its beacons on disk, oldest first
    JobReport report;
  };

  ArchiveStore* ToWrite(ArchiveAccess access, std::string& error);
  // Ends the job: what waits is given up and said.
  void FailJob(Job& job, std::string error);
  // The taken transaction goes to the spool.
  void Spool(Job& job);
  // A server that failed: closed, and said as a retry or a refusal.
  void ServerFailed(KeepStep& step, std::string error, bool lasting);
  void Credit(Job& job, const KeepSummary& kept);

  ArchiveOpenOptions options_;
  ArchiveSpool spool_;
  std::string location_;
  bool is_server_ = false;
  std::unique_ptr<ArchiveStore> store_;
  bool writable_ = false;
  OpenRefusal last_refusal_ = OpenRefusal::kOther;  // of the last open that failed
  std::string refused_;                             // the server refuses for good: why
  std::vector<Job> jobs_;
};

}  // namespace vorsta
