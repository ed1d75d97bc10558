#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Component;

// An event whose handlers are identified by (subscriber, method): removing takes out exactly the
// pair that was added, and handlers run in subscription order. A handler whose subscriber
// component has been destroyed is skipped and dropped, so a screen that forgot to unsubscribe
// can never be called after it died.
template <class... Args>
class Event {
  public:
    template <class C>
    void Add(C* subscriber, void (C::*method)(Args...)) {
        Handler h;
        h.key = MakeKey(subscriber, method);
        if constexpr (std::is_base_of_v<Component, C>) h.liveness = Ref<Component>(subscriber);
        h.call = [subscriber, method](Args... args) { (subscriber->*method)(args...); };
        handlers_.push_back(std::move(h));
    }

    template <class C>
    void Remove(C* subscriber, void (C::*method)(Args...)) {
        const Key key = MakeKey(subscriber, method);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->key == key) {
                handlers_.erase(it);  // one subscription removed per Remove, as it was added
                return;
            }
        }
    }

    // Add when `on`, Remove when not, so one list of a component's subscriptions serves both ends
    // of its life.
    template <class C>
    void Subscribe(bool on, C* subscriber, void (C::*method)(Args...)) {
        if (on) {
            Add(subscriber, method);
        } else {
            Remove(subscriber, method);
        }
    }

    // Handlers added during the call wait for the next one; handlers removed during it don't run.
    // Returns how many handlers ran, so a sender can tell that nobody was listening.
    int Invoke(Args... args) {
        const std::vector<Handler> snapshot = handlers_;
        int called = 0;
        for (const Handler& h : snapshot) {
            if (!StillSubscribed(h.key)) continue;
            if (h.liveness.has_value() && !*h.liveness) {
                Drop(h.key);
                continue;
            }
            h.call(args...);
            ++called;
        }
        return called;
    }

    int Count() const { return static_cast<int>(handlers_.size()); }
    void Clear() { handlers_.clear(); }

  private:
    struct Key {
        const void* subscriber = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        Key key;
        std::optional<Ref<Component>> liveness;
        std::function<void(Args...)> call;
    };

    template <class C, class M>
    static Key MakeKey(C* subscriber, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k;
        k.subscriber = static_cast<const void*>(subscriber);
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }

    bool StillSubscribed(const Key& key) const {
        for (const Handler& h : handlers_)
            if (h.key == key) return true;
        return false;
    }
    void Drop(const Key& key) {
        std::erase_if(handlers_, [&](const Handler& h) { return h.key == key; });
    }

    std::vector<Handler> handlers_;
};

}  // namespace eng
