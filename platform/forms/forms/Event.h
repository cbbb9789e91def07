#pragma once
// A control event: the form's handler and any helper object (such as the type-ahead)
// can listen to the same event, and a helper that goes away stops listening.
#include <functional>
#include <memory>
#include <vector>

namespace forms {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    Reset();
    alive_ = std::move(other.alive_);
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (alive_) *alive_ = false;
    alive_.reset();
  }

 private:
  std::shared_ptr<bool> alive_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler for the life of the event's owner (a form wiring its own controls).
  Event& operator+=(Handler h) {
    slots_.push_back({std::make_shared<bool>(true), std::move(h)});
    return *this;
  }
  // A handler that stops when the returned subscription is dropped.
  [[nodiscard]] Subscription Subscribe(Handler h) {
    auto alive = std::make_shared<bool>(true);
    slots_.push_back({alive, std::move(h)});
    return Subscription(alive);
  }
  // A handler that runs before those already added (a helper that rewrites the key
  // before the screen's own handler sees it).
  [[nodiscard]] Subscription SubscribeFirst(Handler h) {
    auto alive = std::make_shared<bool>(true);
    slots_.insert(slots_.begin(), {alive, std::move(h)});
    return Subscription(alive);
  }
  // Handlers run in the order they were added; one may add or drop handlers while running.
  void operator()(Args... args) {
    auto snapshot = slots_;
    for (auto& s : snapshot)
      if (*s.alive) s.fn(args...);
    std::erase_if(slots_, [](const Slot& s) { return !*s.alive; });
  }
  bool Empty() const {
    for (auto& s : slots_)
      if (*s.alive) return false;
    return true;
  }

 private:
  struct Slot {
    std::shared_ptr<bool> alive;
    Handler fn;
  };
  std::vector<Slot> slots_;
};

}  // namespace forms
