#pragma once
// A multicast SDK event. Handlers are added on the main thread and raised from
// the network's worker thread, so the list is guarded and copied before a raise:
// a handler may subscribe or unsubscribe without deadlocking.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace yw::ads {

// Ties handlers to their owner's lifetime: once close() has returned, no handler
// bound to the receiver is running and none will run.
class Receiver {
 public:
  void close() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  template <class F>
  void run(F&& f) {
    std::lock_guard lock(mutex_);
    if (open_) f();
  }

 private:
  std::recursive_mutex mutex_;
  bool open_ = true;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int subscribe(Handler h) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++nextId_, std::move(h));
    return nextId_;
  }
  int subscribe(std::shared_ptr<Receiver> receiver, Handler h) {
    return subscribe([receiver = std::move(receiver), h = std::move(h)](Args... args) {
      receiver->run([&] { h(args...); });
    });
  }
  void unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](auto& e) { return e.first == id; });
  }
  int count() const {
    std::lock_guard lock(mutex_);
    return int(handlers_.size());
  }
  void raise(Args... args) const {
    std::vector<std::pair<int, Handler>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& [id, h] : copy) h(args...);
  }
  void clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 0;
};

}  // namespace yw::ads
