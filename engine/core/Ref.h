#pragma once

#include <cstddef>
#include <utility>

#include "core/Assert.h"

namespace engine {

// Intrusive reference count. Objects start with a count of 0 and live while a RefPtr holds them.
// Ownership rule: a parent owns its children, actions and textures through RefPtr; every other
// link (parent back-pointer, targets, fields that only look at a node) is a plain pointer.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() const { ++count_; }
  void release() const {
    ENGINE_ASSERT(count_ > 0, "release of an object that holds no reference");
    if (count_ <= 0) return;
    if (--count_ == 0) delete this;
  }
  int referenceCount() const { return count_; }

 protected:
  Ref() = default;
  virtual ~Ref() = default;

 private:
  mutable int count_ = 0;
};

// Strong reference to a Ref-counted object.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
  ~RefPtr() {
    if (p_) p_->release();
  }

  RefPtr& operator=(RefPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

  friend bool operator==(const RefPtr& l, const RefPtr& r) { return l.p_ == r.p_; }
  friend bool operator==(const RefPtr& l, std::nullptr_t) { return l.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
