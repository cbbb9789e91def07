// Process-wide locks of the drivers.
//
// `CriticalSection` is re-entrant: the thread that holds it may enter it again
// (the Java server start re-enters its lock while retrying a lock file).
//
// `EnteredLock` is a critical section that remembers whether it was entered, so that
// `release` without a matching `acquire` is harmless and destroying a lock that is
// still held leaves it first. It counts the holder's entries rather than keeping a
// single flag, so a re-entered lock is left as often as it was entered.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace plat {

class CriticalSection {
 public:
  void enter() { mutex_.lock(); }
  bool tryEnter() { return mutex_.try_lock(); }
  void leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

class EnteredLock {
 public:
  EnteredLock() = default;
  EnteredLock(const EnteredLock&) = delete;
  EnteredLock& operator=(const EnteredLock&) = delete;
  ~EnteredLock() {
    if (isHeldByMe()) {
      while (depth_ > 0) {
        --depth_;
        cs_.leave();
      }
      owner_.store(std::thread::id());
    }
  }

  void acquire() {
    cs_.enter();
    owner_.store(std::this_thread::get_id());
    ++depth_;
  }

  // Leaves only when this thread entered the lock.
  void release() {
    if (!isHeldByMe()) return;
    if (--depth_ == 0) owner_.store(std::thread::id());
    cs_.leave();
  }

  // Only the holder writes depth_, so it is read only once the owner is known to be us.
  bool isHeldByMe() const { return owner_.load() == std::this_thread::get_id() && depth_ > 0; }

 private:
  CriticalSection cs_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // changed only by the holder
};

// Holds an EnteredLock (or a CriticalSection) for a scope.
template <typename Lock>
class ScopedLock {
 public:
  explicit ScopedLock(Lock& lock) : lock_(lock) { acquire(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { release(); }

  void acquire() {
    if (entered_) return;
    if constexpr (requires(Lock& l) { l.acquire(); }) {
      lock_.acquire();
    } else {
      lock_.enter();
    }
    entered_ = true;
  }
  void release() {
    if (!entered_) return;
    entered_ = false;
    if constexpr (requires(Lock& l) { l.release(); }) {
      lock_.release();
    } else {
      lock_.leave();
    }
  }

 private:
  Lock& lock_;
  bool entered_ = false;
};

}  // namespace plat
