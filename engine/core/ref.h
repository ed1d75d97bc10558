#pragma once

#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <type_traits>

namespace eng {

// Liveness token shared by an object and every handle to it. The owner holds one count; the
// token outlives the object until the last handle lets go, so a handle can always ask "alive?".
// Main thread only: no atomics on purpose.
class Tomb {
  public:
    static Tomb* Make() { return new Tomb(); }
    void Retain() { ++handles_; }
    void Release() {
        if (--handles_ == 0) delete this;
    }
    bool alive() const { return alive_; }
    void Kill() { alive_ = false; }

  private:
    Tomb() = default;
    int handles_ = 1;
    bool alive_ = true;
};

// Reading an empty reference in game code is a content or logic fault. The frame loop catches it
// around the callback that made it, logs one line and carries on with the next component.
class NullReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A weak handle to a scene object, a transform or a component. It reads as empty from the moment
// its target is destroyed (even while the memory waits for the end of the frame).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), tomb_(target ? target->tomb() : nullptr) {
        if (tomb_ != nullptr) tomb_->Retain();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    Ref(const Ref& other) : ptr_(other.ptr_), tomb_(other.tomb_) {
        if (tomb_ != nullptr) tomb_->Retain();
    }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), tomb_(other.tomb_) {
        other.ptr_ = nullptr;
        other.tomb_ = nullptr;
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(tomb_, other.tomb_);
        return *this;
    }
    ~Ref() {
        if (tomb_ != nullptr) tomb_->Release();
    }

    T* get() const { return (tomb_ != nullptr && tomb_->alive()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T& Deref() const {
        T* p = get();
        if (p == nullptr) throw NullReferenceError("empty reference read");
        return *p;
    }

    T* ptr_ = nullptr;
    Tomb* tomb_ = nullptr;
};

}  // namespace eng
