#pragma once
// The ad network's worker thread: runs each job once its delay has passed. The jobs only hand results to
// the main thread; the thread is started on first use and joined when the worker ends, dropping what is
// still waiting.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace cr {

class AdWorker {
 public:
  AdWorker() = default;
  ~AdWorker() { Stop(); }
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // Runs `job` on the worker thread after `seconds` (at once when 0). Nothing once stopped.
  void After(double seconds, std::function<void()> job);
  // Joins the thread; the jobs still waiting are dropped.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace cr
