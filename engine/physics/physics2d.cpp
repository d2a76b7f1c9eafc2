/*
 * Finds which collider areas overlap at a fixed step and reports the changes as enter, stay and
 * exit calls. Colliders come and go through Register and Unregister; Step compares their boxes
 * with the contacts kept from the step before, brings that map up to date and only then calls
 * components. Since those calls may disable or destroy colliders, contacts hold Refs, and enter
 * and stay calls are checked again against the map.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {
namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;  // creation orders, earlier first

struct Contact {
  Ref<Collider2D> a, b;  // a is the earlier collider
};

struct State {
  // Raw pointers, kept valid by ~Collider2D, which takes its own entry out.
  std::vector<Collider2D*> live;  // enabled colliders on active objects, creation order
  std::map<Key, Contact> contacts;
};
State& S() {
  static State s;
  return s;
}

// The subscribed lambda holds the lasting shared_ptr, so this expires when the engine drops the
// subscription, and Init can then subscribe again.
std::weak_ptr<int>& SystemToken() {
  static std::weak_ptr<int> token;
  return token;
}

enum class Call { Enter, Stay, Exit };

// Every live component of `self`'s object hears about `other`.
void Tell(Call call, Collider2D& self, Collider2D& other) {
  Ref<Collider2D> otherRef(&other);
  ComponentCalls::EachLive(self.gameObject(), [&](Component& c) {
    Collider2D* o = otherRef.Get();
    if (!o) return;  // an earlier call removed the other collider
    switch (call) {
      case Call::Enter: ComponentCalls::TriggerEnter(c, *o); break;
      case Call::Stay: ComponentCalls::TriggerStay(c, *o); break;
      case Call::Exit: ComponentCalls::TriggerExit(c, *o); break;
    }
  });
}

void TellPair(Call call, const Key& key, const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
  // Enter and Stay stop once the contact has left the map, for instance when the first side's
  // handler disables a collider and Unregister has already sent the exit. Exit contacts are erased
  // before their calls, so the map cannot be asked about them.
  auto still = [&] { return call == Call::Exit || S().contacts.count(key) > 0; };
  if (!still() || !a || !b) return;
  Tell(call, *a, *b);
  if (!still() || !a || !b) return;
  Tell(call, *b, *a);
}

}  // namespace

void Physics2D::Init() {
  if (!SystemToken().expired() || !Engine::initialized()) return;
  auto token = std::make_shared<int>(0);
  SystemToken() = token;
  S().contacts.clear();  // left from an earlier engine run
  Engine::Subscribe(FrameSlot::TriggerContacts, [token] { Physics2D::Step(); });
}

void Physics2D::Register(Collider2D& c) {
  auto& live = S().live;
  // Searching by serial puts a collider that is enabled again back in its creation place, not at
  // the end. Registering twice changes nothing.
  auto at = std::lower_bound(live.begin(), live.end(), &c, [](const Collider2D* x, const Collider2D* y) {
    return x->creationOrder() < y->creationOrder();
  });
  if (at == live.end() || *at != &c) live.insert(at, &c);
}

void Physics2D::Unregister(Collider2D& c, bool notify) {
  auto& s = S();
  s.live.erase(std::remove(s.live.begin(), s.live.end(), &c), s.live.end());
  // Ended contacts are collected and erased before any call, because a handler may change the map
  // while it would still be iterated.
  std::vector<std::pair<Key, Contact>> ended;
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    if (it->first.first == c.creationOrder() || it->first.second == c.creationOrder()) {
      ended.emplace_back(it->first, it->second);
      it = s.contacts.erase(it);
    } else {
      ++it;
    }
  }
  if (!notify) return;
  for (auto& [key, contact] : ended) TellPair(Call::Exit, key, contact.a, contact.b);
}

void Physics2D::Step() {
  auto& s = S();
  struct Box {
    Collider2D* c;
    Rect r;
  };
  std::vector<Box> boxes;
  boxes.reserve(s.live.size());
  for (Collider2D* c : s.live) {
    if (!c->isActiveAndEnabled() || c->destroyRequested() || c->gameObject().destroyRequestedInHierarchy()) continue;
    const Rect r = c->bounds();
    // Written as negations so that a NaN width or height is skipped along with zero and negative
    // ones.
    if (!(r.width > 0) || !(r.height > 0)) continue;
    boxes.push_back({c, r});
  }
  // Sweep along the axis the boxes spread farther along (for their size): only boxes whose
  // ranges on it overlap are compared. A column of notes sweeps down its height, a row across
  // its width, either way in n log n. The pairs are sorted afterwards, so the axis never
  // changes the order of the calls.
  double minX = 0, maxX = 0, minY = 0, maxY = 0, sizeX = 0, sizeY = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Rect& r = boxes[i].r;
    minX = i ? std::min(minX, double(r.x)) : r.x;
    maxX = i ? std::max(maxX, double(r.x)) : r.x;
    minY = i ? std::min(minY, double(r.y)) : r.y;
    maxY = i ? std::max(maxY, double(r.y)) : r.y;
    sizeX += r.width;
    sizeY += r.height;
  }
  // Compares spread over total size on each axis, cross-multiplied to avoid a division. Ten 1 by 1
  // boxes in one column whose starts span 20 give 20 * 10 > 0 * 10, so the sweep runs along y.
  const bool alongY = (maxY - minY) * sizeX > (maxX - minX) * sizeY;
  auto start = [alongY](const Rect& r) { return alongY ? r.y : r.x; };
  auto extent = [alongY](const Rect& r) { return alongY ? r.height : r.width; };
  std::sort(boxes.begin(), boxes.end(), [&](const Box& p, const Box& q) { return start(p.r) < start(q.r); });
  std::vector<std::pair<Key, Contact>> now;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& p = boxes[i];
    // Boxes are sorted by start, so the first one that begins at or past the far edge of p ends
    // the search: those after it begin no earlier.
    for (std::size_t j = i + 1; j < boxes.size() && start(boxes[j].r) < start(p.r) + extent(p.r); ++j) {
      const Box& q = boxes[j];
      if (&p.c->gameObject() == &q.c->gameObject()) continue;
      if (!p.c->isTrigger && !q.c->isTrigger) continue;
      if (!p.r.Overlaps(q.r)) continue;
      Collider2D* a = p.c;
      Collider2D* b = q.c;
      if (b->creationOrder() < a->creationOrder()) std::swap(a, b);
      now.push_back({{a->creationOrder(), b->creationOrder()}, Contact{Ref<Collider2D>(a), Ref<Collider2D>(b)}});
    }
  }
  // Key order serves both the binary search below and the order of the calls.
  std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

  // Work out all three groups first, then call: the calls may change what overlaps.
  std::vector<std::pair<Key, Contact>> exits, enters;
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    const bool still = std::binary_search(now.begin(), now.end(), *it,
                                          [](const auto& x, const auto& y) { return x.first < y.first; });
    if (!still) {
      exits.emplace_back(it->first, it->second);
      it = s.contacts.erase(it);
    } else {
      ++it;
    }
  }
  // emplace refuses a key already in the map, so only pairs new in this step land in enters.
  for (auto& entry : now)
    if (s.contacts.emplace(entry.first, entry.second).second) enters.push_back(entry);
  // A copy, since handlers may erase contacts during the calls. It includes the pairs just
  // entered, which therefore get Enter and then Stay in the same step.
  std::vector<std::pair<Key, Contact>> stays(s.contacts.begin(), s.contacts.end());

  for (auto& [key, c] : exits) TellPair(Call::Exit, key, c.a, c.b);
  for (auto& [key, c] : enters) TellPair(Call::Enter, key, c.a, c.b);
  for (auto& [key, c] : stays) TellPair(Call::Stay, key, c.a, c.b);
}

// The arguments may come in either order. The answer dates from the last Step, less contacts ended
// since; moving a collider does not change it until the next pass.
bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
  Key k{std::min(a.creationOrder(), b.creationOrder()), std::max(a.creationOrder(), b.creationOrder())};
  return S().contacts.count(k) > 0;
}

int Physics2D::contactCount() { return int(S().contacts.size()); }

const std::vector<Collider2D*>& Physics2D::colliders() { return S().live; }

}  // namespace engine
