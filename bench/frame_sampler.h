#pragma once
// Times drawn frames under llvmpipe and keeps what a render budget needs: wall time per frame (median and
// 95th percentile), the main thread's CPU (llvmpipe shades vertices and bins triangles on the calling thread)
// and everyone else's (its rasterizer threads), and the table `make bench` prints at the end of the run.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace crbench {

inline double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The machine is shared: the load it was under belongs next to the numbers.
inline double LoadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())))];
}

struct FrameFigures {
  std::string name;
  double medianMs = 0, p95Ms = 0;
  double mainCpuMs = 0, rasterCpuMs = 0;  // per frame, averaged
  double triangles = 0, drawCalls = 0;
  double load = 0;
  double emptyMs = 0;  // the empty frame this row is divided by; 0 for the run's own "empty frame" row
};

class FrameSampler {
 public:
  using Clock = std::chrono::steady_clock;

  void Begin() {
    wall_ = Clock::now();
    thread_ = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    process_ = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  }
  void End() {
    const double thread = CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread_;
    const double process = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process_;
    frames_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall_).count());
    mainCpu_ += thread;
    rasterCpu_ += std::max(0.0, process - thread);
  }
  FrameFigures Figures(std::string name, double triangles, double drawCalls) const {
    const double n = std::max<double>(1, double(frames_.size()));
    return {std::move(name),     Percentile(frames_, 0.5), Percentile(frames_, 0.95), mainCpu_ / n, rasterCpu_ / n,
            triangles,           drawCalls,                LoadAverage()};
  }

 private:
  Clock::time_point wall_;
  double thread_ = 0, process_ = 0;
  std::vector<double> frames_;
  double mainCpu_ = 0, rasterCpu_ = 0;
};

// Rows collected over the run, printed once as a table when the benchmark program ends; each row's ratio is to
// the empty frame (clear and present) of the same run, which takes out most of what the machine's load adds.
class FrameTable {
 public:
  static FrameTable& Get() {
    static FrameTable table;
    return table;
  }
  void Add(const FrameFigures& row) {
    if (rows_.empty()) std::atexit([] { Get().Print(); });
    rows_.push_back(row);
  }

 private:
  void Print() const {
    double empty = 0;
    for (const FrameFigures& r : rows_)
      if (r.name == "empty frame") empty = r.medianMs;
    std::printf("\nDrawn frames at 1280x720 under Xvfb/llvmpipe (ms per frame):\n\n");
    std::printf("| frame | median | p95 | x empty | raster CPU | main CPU | triangles | draw calls | load |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const FrameFigures& r : rows_) {
      const double by = r.emptyMs > 0 ? r.emptyMs : empty;
      std::printf("| %s | %.2f | %.2f | %.1f | %.1f | %.2f | %.0f | %.0f | %.1f |\n", r.name.c_str(), r.medianMs,
                  r.p95Ms, by > 0 ? r.medianMs / by : 0.0, r.rasterCpuMs, r.mainCpuMs, r.triangles, r.drawCalls,
                  r.load);
    }
    std::fflush(stdout);
  }
  std::vector<FrameFigures> rows_;
};

}  // namespace crbench
