#pragma once
// Timed routines on C++20 coroutines:
//   Routine Countdown() { co_await WaitForSeconds(1); Beep(); co_await NextFrame(); }
// A routine is started by Component::StartRoutine, which runs its first step at once. Waits are in game time,
// so a routine stands still while the time scale is 0.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace cr {

using RoutineId = uint64_t;

struct RoutineWait {
  enum class Kind { None, Seconds, Frame, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}}; }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Frame, 0, {}}; }
  void await_resume() const noexcept {}
};

// Resumes on the first frame on which the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0, std::move(predicate)}; }
  void await_resume() const noexcept {}
};

}  // namespace cr
