#include "ui/archive_worker.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "archive/archive_keeper.h"
#include "archive/pg_location.h"

namespace vorsta {

void ArchiveWorker::SetLocation(std::string location) {
  Close();
  location_ = std::move(location);
  is_server_ = IsPostgresLocation(location_);
}

void ArchiveWorker::Close() {
  store_.reset();
  writable_ = false;
}

ArchiveStore* ArchiveWorker::ToRead(std::string& error) {
  error.clear();
  if (store_ != nullptr) return store_.get();
  if (!is_server_) {
    // Reading never creates an archive: a file not made yet holds no beacon.
    std::error_code ec;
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
  if (store_ != nullptr && writable_) return store_.get();
  Close();
  ArchiveOpenOptions options = options_;
  options.access = access;
  ArchiveOpenResult opened = OpenArchive(location_, options);
  if (opened.store == nullptr) {
    error = std::move(opened.error);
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

void ArchiveWorker::FailJob(Job& job, std::string error) {
  job.queue->Fail();
  job.queue->Release(job.taken.size());
  job.taken.clear();
  job.report.error = std::move(error);
}

ArchiveWorker::KeepStep ArchiveWorker::KeepReady() {
  KeepStep step;
  for (Job& job : jobs_) {
    bool changed = false;
    while (job.report.error.empty()) {
      if (job.taken.empty()) job.taken = job.queue->TakeTransaction();
      if (job.taken.empty()) break;
      std::string error;
      ArchiveStore* store = ToKeep(error);
      if (store == nullptr && is_server_) {
        step.retry = true;
        step.retry_reason = std::move(error);
        break;
      }
      changed = true;
      if (store == nullptr) {
        FailJob(job, std::move(error));
        break;
      }
      ArchiveKeeper keeper(*store, job.station);
      const BeaconSink::BeaconTap tap = keeper.Tap();
      for (const BeaconToArchive& beacon : job.taken) tap(beacon.frame.View(), beacon.record);
      if (!keeper.Keep()) {
        if (is_server_) {
          // The connection may be gone with the server: opened anew on the next try.
          Close();
          step.retry = true;
          step.retry_reason = keeper.Error();
          break;
        }
        FailJob(job, keeper.Error());
        break;
      }
      job.report.kept.beacons_new += keeper.Kept().beacons_new;
      job.report.kept.beacons_known += keeper.Kept().beacons_known;
      job.report.kept.receptions_added += keeper.Kept().receptions_added;
      job.report.kept_any = true;
      job.queue->Release(job.taken.size());
      job.taken.clear();
    }
    if (job.taken.empty() && (job.queue->IsFinished() || !job.report.error.empty())) {
      job.report.finished = true;
      changed = true;
    }
    if (changed) step.reports.push_back(job.report);
    // Later jobs wait for an earlier one the server keeps waiting, so that transactions stay in order.
    if (step.retry) break;
  }
  std::erase_if(jobs_, [](const Job& job) { return job.report.finished; });
  return step;
}

}  // namespace vorsta
