#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using SequenceId = std::uint64_t;

// What a suspended sequence waits for. The world checks it once a frame, after Update.
struct WaitCondition {
    enum class Kind { NextFrame, ScaledTime, RealTime, Predicate } kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    // Filled in by the world when the sequence suspends: the clock time (scaled or real) at which
    // the wait ends, and the frame it began in (nothing resumes in the frame it waited in).
    bool armed = false;
    double until = 0;
    std::int64_t frame = 0;
};

// A timed sequence: a coroutine that co_awaits Wait, WaitRealtime, NextFrame, WaitUntil or
// another Sequence. It starts when a component runs it and goes as far as its first wait.
class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        promise_type* root = this;             // the outermost sequence of a nested chain
        promise_type* leaf = this;             // on the root: the innermost one, whose wait counts
        std::coroutine_handle<> continuation;  // who awaits this one
        WaitCondition wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = p.parent;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // An error travels up the chain through each awaiter's await_resume to the root, where
        // the world logs it and ends the run.
        void unhandled_exception() { error = std::current_exception(); }

        promise_type* parent = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a sequence runs it inside the caller's chain; the caller resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        promise_type& child = handle_.promise();
        promise_type& parent = caller.promise();
        child.root = parent.root;
        child.parent = &parent;
        child.continuation = caller;
        parent.root->leaf = &child;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitable behind every wait: it parks its condition on the chain's root, and the world arms
// it against the clock as soon as the chain has suspended.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        Sequence::promise_type& p = h.promise();
        p.root->wait = std::move(condition);
        p.root->leaf = &p;
    }
    void await_resume() const noexcept {}
};

WaitAwaiter Wait(float seconds);          // scaled game time
WaitAwaiter WaitRealtime(float seconds);  // real time, blind to the time scale
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace eng
