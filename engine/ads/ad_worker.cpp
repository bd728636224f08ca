/*
 * Keeps jobs sorted by due time and runs them one by one on a single thread. The queue and the
 * stop flag are shared under one mutex.
 */
#include "engine/ads/ad_worker.h"

namespace cr {

void AdWorker::Stop() {
  std::multimap<Clock::time_point, std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined with the mutex free, since Run needs it to see the flag and leave.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  dropped.swap(jobs_);  // freed here, on the caller's thread
}

void AdWorker::After(double seconds, std::function<void()> job) {
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds > 0 ? seconds : 0));
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.emplace(due, std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = jobs_.begin();
    if (Clock::now() < first->first) {
      wake_.wait_until(lock, first->first);
      continue;
    }
    auto job = std::move(first->second);
    jobs_.erase(first);
    lock.unlock();
    // Run unlocked, so a job may itself call After without deadlock.
    job();
    lock.lock();
  }
}

}  // namespace cr
