/*
 * Gives each object its id, life cell and pooled memory; the destructor nulls the cell, which its
 * other holders keep allocated.
 */
#include "engine/scene/object.h"

#include "engine/scene/object_pool.h"
#include "engine/scene/world.h"

namespace engine {

Object::Object() : life_(std::make_shared<Object*>(this)), id_(World::Get().NextId()) {}
Object::~Object() { *life_ = nullptr; }

void* Object::operator new(std::size_t size) { return detail::PoolAllocate(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }

}  // namespace engine
