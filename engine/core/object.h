#pragma once
// Base of everything a scene owns, and Ref<T>: a weak handle that reads null once its target is gone.
#include <memory>

namespace cr {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Set by Destroy(); the object still exists until the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  // Ends every Ref to this object; called by the owner just before it frees the object.
  void EndLife() { life_.reset(); }

 private:
  template <class T>
  friend class Ref;
  friend class Scene;
  friend class GameObject;
  std::shared_ptr<char> life_;
  bool destroying_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? std::weak_ptr<char>(static_cast<const Object*>(target)->life_) : std::weak_ptr<char>();
  }
  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace cr
