#pragma once
// Work posted from other threads (ad SDK events, loaders) and run on the main thread at the start of a frame.
#include <functional>
#include <mutex>
#include <vector>

namespace cr {

class MainThreadQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  // Runs everything posted so far; work posted while draining runs next frame.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace cr
