#pragma once
// A non-owning handle that reads empty once its target is destroyed. Use it for
// anything that can outlive its target: statics, tween and async callbacks.
#include <memory>

namespace yw {

struct Liveness {
  bool alive = true;
};

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* ptr, std::shared_ptr<Liveness> life) : ptr_(ptr), life_(std::move(life)) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

}  // namespace yw
