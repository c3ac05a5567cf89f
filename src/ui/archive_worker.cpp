/*
 * Holds the archive's connection on the archive's thread and drives the keeping of beacons. The
 * store is opened lazily: ToRead opens it read-only, and ToKeep or ToChange open it writable,
 * reopening a store that is read-only. Each job pairs a keeping queue with its station and a
 * report, or holds spool files of earlier sessions. Each KeepReady step sends every job's spool
 * files first and then its queued transactions. After one server failure, the rest of the step
 * goes to the spool and the step asks for a retry. A lasting refusal, kept in refused_, stops
 * server attempts until SetLocation. Finished jobs are reported and then dropped.
 */
#include "ui/archive_worker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "archive/archive_keeper.h"
#include "archive/pg_location.h"

namespace vorsta {

void ArchiveWorker::SetLocation(std::string location) {
  Close();
  // A new location gets a fresh chance even if the last one refused for good.
  refused_.clear();
  location_ = std::move(location);
  is_server_ = IsPostgresLocation(location_);
}

void ArchiveWorker::Close() {
  store_.reset();
  writable_ = false;
}

ArchiveStore* ArchiveWorker::ToRead(std::string& error) {
  error.clear();
  // An open store serves reads whether it was opened to read or to write.
  if (store_ != nullptr) return store_.get();
  if (!is_server_) {
    // Reading never creates an archive: a file not made yet holds no beacon.
    std::error_code ec;
    // A missing file gives null with an empty error, which callers treat as an archive without
    // beacons.
    if (!std::filesystem::exists(location_, ec)) return nullptr;
  }
  ArchiveOpenOptions options = options_;
  options.access = ArchiveAccess::kRead;
  ArchiveOpenResult opened = OpenArchive(location_, options);
  if (opened.store == nullptr) {
    error = std::move(opened.error);
    return nullptr;
  }
  store_ = std::move(opened.store);
  writable_ = false;
  return store_.get();
}

ArchiveStore* ArchiveWorker::ToKeep(std::string& error) { return ToWrite(ArchiveAccess::kCreate, error); }

ArchiveStore* ArchiveWorker::ToChange(std::string& error) { return ToWrite(ArchiveAccess::kWrite, error); }

ArchiveStore* ArchiveWorker::ToWrite(ArchiveAccess access, std::string& error) {
  error.clear();
  // A store open only to read is closed and opened again with write access.
  if (store_ != nullptr && writable_) return store_.get();
  Close();
  ArchiveOpenOptions options = options_;
  options.access = access;
  ArchiveOpenResult opened = OpenArchive(location_, options);
  if (opened.store == nullptr) {
    error = std::move(opened.error);
    // Only writing opens record the refusal; KeepReady reads it to tell a lasting refusal from a
    // passing one.
    last_refusal_ = opened.refusal;
    return nullptr;
  }
  store_ = std::move(opened.store);
  writable_ = true;
  return store_.get();
}

void ArchiveWorker::AddJob(int id, std::shared_ptr<KeepingQueue> queue, std::string station) {
  Job job;
  job.id = id;
  job.queue = std::move(queue);
  job.station = std::move(station);
  job.report.id = id;
  jobs_.push_back(std::move(job));
}

// Returns false, adding no job, when no spool file waits that another job does not already hold.
bool ArchiveWorker::AddSpoolJob(int id) {
  Job job;
  job.id = id;
  job.report.id = id;
  for (SpoolFile& file : spool_.Waiting()) {
    // Files this window spooled itself are sent by their own jobs.
    const bool own = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& other) {
      // Files are matched by path against every job's spooled files.
      return std::any_of(other.spooled.begin(), other.spooled.end(),
                         [&](const SpoolFile& spooled) { return spooled.path == file.path; });
    });
    if (own) continue;
    job.report.spooled += file.beacons;
    job.spooled.push_back(std::move(file));
  }
  if (job.spooled.empty()) return false;
  jobs_.push_back(std::move(job));
  return true;
}

// A spool job has no queue, so failing it only records the error.
void ArchiveWorker::FailJob(Job& job, std::string error) {
  if (job.queue != nullptr) {
    job.queue->Fail();
    job.queue->Release(job.taken.size());
  }
  job.taken.clear();
  job.report.error = std::move(error);
}

// Only reached for jobs with a queue, since taken is filled only from one.
void ArchiveWorker::Spool(Job& job) {
  std::vector<ReceivedFrame> frames;
  frames.reserve(job.taken.size());
  for (const BeaconToArchive& beacon : job.taken) frames.push_back(beacon.frame.View());
  SpoolWriteResult written = spool_.Write(frames, job.station);
  for (SpoolFile& file : written.files) {
    job.report.spooled += file.beacons;
    job.spooled.push_back(std::move(file));
  }
  if (written.dropped > 0) {
    job.report.spool_dropped += written.dropped;
    job.report.spool_error = std::move(written.error);
  }
  // The beacons now on disk are released from the queue.
  job.queue->Release(job.taken.size());
  job.taken.clear();
}

void ArchiveWorker::ServerFailed(KeepStep& step, std::string error, bool lasting) {
  // The connection may be gone with the server: opened anew on the next try.
  Close();
  if (lasting) {
    refused_ = std::move(error);
  } else {
    step.retry = true;
    step.retry_reason = std::move(error);
  }
}

void ArchiveWorker::Credit(Job& job, const KeepSummary& kept) {
  job.report.kept.beacons_new += kept.beacons_new;
  job.report.kept.beacons_known += kept.beacons_known;
  job.report.kept.receptions_added += kept.receptions_added;
  job.report.kept_any = true;
}

ArchiveWorker::KeepStep ArchiveWorker::KeepReady(bool try_server) {
  KeepStep step;
  // The server is tried until it fails once; the rest of the step goes to the spool.
  bool trying = try_server && refused_.empty();
  // For a file archive any failure ends the job with its error, with no retry and no spool. For a
  // server, the failure also stops attempts for every later job in this step.
  const auto store_failed = [&](Job& job, std::string error, bool lasting) {
    if (!is_server_) {
      FailJob(job, std::move(error));
      return;
    }
    ServerFailed(step, std::move(error), lasting);
    trying = false;
  };
  for (Job& job : jobs_) {
    bool changed = false;
    // Spool files go before new transactions, so older beacons reach the archive first.
    while (trying && job.report.error.empty() && !job.spooled.empty()) {
      changed = true;
      std::string error;
      ArchiveStore* store = ToKeep(error);
      if (store == nullptr) {
        store_failed(job, std::move(error), last_refusal_ == OpenRefusal::kLasting);
        break;
      }
      const SpoolKeepResult kept = ArchiveSpool::Keep(*store, job.spooled.front().path);
      // A bad file is not the server's fault: it is counted as dropped and the loop goes on.
      if (!kept.ok && !kept.bad_file) {
        store_failed(job, kept.error, false);
        break;
      }
      // The file leaves the job's count whether it was kept or dropped.
      job.report.spooled -= job.spooled.front().beacons;
      if (kept.bad_file) {
        // Left where it is for the user, and said: trying it again cannot help.
        job.report.spool_dropped += job.spooled.front().beacons;
        job.report.spool_error = kept.error;
      } else {
        Credit(job, kept.kept);
        step.kept = true;
      }
      job.spooled.erase(job.spooled.begin());
    }
    while (job.queue != nullptr && job.report.error.empty()) {
      // A transaction stays in taken across passes until it is committed, spooled or failed.
      if (job.taken.empty()) job.taken = job.queue->TakeTransaction();
      if (job.taken.empty()) break;
      changed = true;
      if (!trying) {
        Spool(job);
        continue;
      }
      std::string error;
      ArchiveStore* store = ToKeep(error);
      if (store == nullptr) {
        store_failed(job, std::move(error), last_refusal_ == OpenRefusal::kLasting);
        // On the next pass a server's failed transaction is spooled, because trying is now false;
        // a file archive's job leaves the loop on its error.
        continue;
      }
      ArchiveKeeper keeper(*store, job.station);
      const BeaconSink::BeaconTap tap = keeper.Tap();
      for (const BeaconToArchive& beacon : job.taken) tap(beacon.frame.View(), beacon.record);
      if (!keeper.Keep()) {
        store_failed(job, keeper.Error(), false);
        continue;
      }
      Credit(job, keeper.Kept());
      step.kept = true;
      // The queue is released only after the commit succeeded.
      job.queue->Release(job.taken.size());
      job.taken.clear();
    }
    const bool queue_done = job.queue == nullptr || job.queue->IsFinished();
    // For example, a finished queue whose beacons went to the spool while the server was down
    // keeps the job open until the spool files are kept or dropped.
    if (job.taken.empty() && ((queue_done && job.spooled.empty()) || !job.report.error.empty())) {
      job.report.finished = true;
      changed = true;
    }
    // Only jobs touched in this step are reported.
    if (changed) step.reports.push_back(job.report);
  }
  step.refused = refused_;
  // A lasting refusal overrides any retry asked for in this step.
  if (!refused_.empty()) step.retry = false;
  // Reports were copied into the step above, so finished jobs can be erased here.
  std::erase_if(jobs_, [](const Job& job) { return job.report.finished; });
  return step;
}

}  // namespace vorsta
