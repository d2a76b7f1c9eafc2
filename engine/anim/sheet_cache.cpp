#include "engine/anim/sheet_cache.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {
namespace {

struct State {
  std::vector<std::shared_ptr<SpriteSheet>> kept;  // least recently kept first
  std::size_t budget = SheetCache::kDefaultBudget;
};
State& S() {
  static State s;
  return s;
}

std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

std::size_t BytesOf(const std::vector<std::shared_ptr<SpriteSheet>>& sheets) {
  std::set<const Texture*> seen;  // sheets naming one image share its texture
  std::size_t bytes = 0;
  for (const auto& s : sheets)
    if (s->texture() && seen.insert(s->texture().get()).second) bytes += s->texture()->byteSize();
  return bytes;
}

// Lets the oldest go until the rest fit (the newest stays even when it alone is too big: it was
// just asked for, and something is about to use it).
void Trim(State& s) {
  while (s.kept.size() > 1 && BytesOf(s.kept) > s.budget) s.kept.erase(s.kept.begin());
  if (s.budget == 0) s.kept.clear();
}

}  // namespace

void SheetCache::Keep(std::shared_ptr<SpriteSheet> sheet) {
  if (!sheet) return;
  State& s = S();
  std::erase(s.kept, sheet);
  s.kept.push_back(std::move(sheet));
  Trim(s);
}

bool SheetCache::Holds(const std::string& path) {
  const std::string want = Normal(path);
  const auto& kept = S().kept;
  return std::any_of(kept.begin(), kept.end(), [&](const auto& s) { return Normal(s->path()) == want; });
}

std::size_t SheetCache::bytesKept() { return BytesOf(S().kept); }
std::size_t SheetCache::budget() { return S().budget; }

void SheetCache::SetBudget(std::size_t bytes) {
  S().budget = bytes;
  Trim(S());
}

void SheetCache::Clear() { S().kept.clear(); }

std::vector<std::shared_ptr<SpriteSheet>> SheetCache::Kept() { return S().kept; }

}  // namespace engine
