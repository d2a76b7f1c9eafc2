#include "engine/scene/object_pool.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {
namespace {
constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeNode { FreeNode* next; };

struct Pool {
  std::mutex lock;  // objects are made on the main thread, but a loader thread must not corrupt it
  FreeNode* free[kClasses] = {};
  std::vector<void*> slabs;
  ~Pool() {
    for (void* s : slabs) ::operator delete(s);
  }
};
Pool& P() {
  static Pool* p = new Pool;  // lives to the end of the process: objects may outlive statics
  return *p;
}
}  // namespace

void* PoolAllocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kMaxPooled) return ::operator new(size);
  std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  std::size_t bytes = (cls + 1) * kGranule;
  Pool& pool = P();
  std::lock_guard<std::mutex> g(pool.lock);
  if (!pool.free[cls]) {
    char* slab = static_cast<char*>(::operator new(kSlabBytes));
    pool.slabs.push_back(slab);
    // Thread the slab in address order so consecutive allocations are adjacent.
    std::size_t count = kSlabBytes / bytes;
    FreeNode* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
      auto* n = reinterpret_cast<FreeNode*>(slab + i * bytes);
      n->next = head;
      head = n;
    }
    pool.free[cls] = head;
  }
  FreeNode* n = pool.free[cls];
  pool.free[cls] = n->next;
  return n;
}

void PoolFree(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  Pool& pool = P();
  std::lock_guard<std::mutex> g(pool.lock);
  auto* n = static_cast<FreeNode*>(p);
  n->next = pool.free[cls];
  pool.free[cls] = n;
}

}  // namespace engine::detail
