#pragma once
// Event<Args...>: handlers that run, in the order they subscribed, each time the event is
// raised. One type serves every list of callbacks: the UI controls' events (onClick,
// onValueChanged), the beat clock's beats and sections, and the engine's frame slots.
//
// - A handler that throws is logged at error level; the handlers after it still run, and the
//   code that raised the event goes on.
// - A subscription made for an owner (a component, a game object) ends when the owner is
//   destroyed: its handler never runs after that, so a handler that captured `this` cannot
//   outlive it. Components still cancel their subscriptions when they are switched off.
// - Subscribing or cancelling while the event is being raised takes effect at the next raise
//   (the raise runs over the handlers as they were when it began).
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/object.h"

namespace engine {

// A handle on one subscription. Copies refer to the same subscription; letting every copy go
// does not end it (a button's onClick listeners live as long as the button).
class Subscription {
 public:
  Subscription() = default;
  // Ends the subscription. Safe to call twice, after the event is gone, or from a handler.
  void Cancel();
  // True while the handler would still run: not cancelled, event and owner still there.
  bool active() const;

  // What an event gives its handles to reach it (an implementation detail of Event).
  struct Link {
    virtual ~Link() = default;
    virtual void Remove(int id) = 0;
    virtual bool Live(int id) const = 0;
  };

 private:
  template <class...>
  friend class Event;
  Subscription(std::weak_ptr<Link> event, int id) : event_(std::move(event)), id_(id) {}
  std::weak_ptr<Link> event_;
  int id_ = 0;
};

inline void Subscription::Cancel() {
  if (auto e = event_.lock()) e->Remove(id_);
  event_.reset();
  id_ = 0;
}

inline bool Subscription::active() const {
  auto e = event_.lock();
  return e && e->Live(id_);
}

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // `what` names the event's handlers in the log line of one that throws.
  explicit Event(std::string what = "an event handler") : state_(std::make_shared<State>()) {
    state_->what = std::move(what);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { state_->entries.clear(); }

  // Adds a handler that runs on every raise until the subscription is cancelled or the event
  // cleared.
  Subscription Subscribe(Handler fn) { return Add(nullptr, std::move(fn)); }
  // The same, ended also when `owner` is destroyed.
  Subscription Subscribe(const Object& owner, Handler fn) { return Add(owner.life(), std::move(fn)); }

  // Raises the event: every live handler, in subscription order.
  void Invoke(Args... args) const {
    const std::shared_ptr<State> keep = state_;  // a handler may destroy whatever holds the event
    State& s = *keep;
    if (s.entries.empty()) return;
    s.DropGoneOwners();
    const std::vector<Entry> snapshot = s.entries;
    for (const Entry& e : snapshot) {
      if (!e.OwnerAlive()) continue;
      try {
        (*e.fn)(args...);
      } catch (const std::exception& ex) {
        Log::Error("Exception in " + s.what + ": " + ex.what());
      } catch (...) {
        Log::Error("Exception in " + s.what + ": an exception of an unknown type");
      }
    }
  }

  // Ends every subscription.
  void Clear() { state_->entries.clear(); }
  // The subscriptions whose handlers would run now.
  int count() const {
    int n = 0;
    for (const Entry& e : state_->entries) n += e.OwnerAlive();
    return n;
  }

 private:
  struct Entry {
    int id;
    bool owned;
    std::shared_ptr<Object*> owner;  // the owner's life cell (reads null once it is gone)
    std::shared_ptr<const Handler> fn;
    bool OwnerAlive() const { return !owned || (owner && *owner); }
  };
  struct State final : Subscription::Link {
    std::string what;
    std::vector<Entry> entries;
    int nextId = 1;
    void Remove(int id) override {
      std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    bool Live(int id) const override {
      for (const Entry& e : entries)
        if (e.id == id) return e.OwnerAlive();
      return false;
    }
    void DropGoneOwners() {
      std::erase_if(entries, [](const Entry& e) { return !e.OwnerAlive(); });
    }
  };

  Subscription Add(std::shared_ptr<Object*> owner, Handler fn) {
    State& s = *state_;
    s.DropGoneOwners();
    const bool owned = owner != nullptr;
    const int id = s.nextId++;
    s.entries.push_back({id, owned, std::move(owner), std::make_shared<const Handler>(std::move(fn))});
    return Subscription(std::weak_ptr<Subscription::Link>(state_), id);
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
