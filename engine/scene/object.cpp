#include "engine/scene/object.h"

#include "engine/scene/world.h"

namespace engine {

Object::Object() : life_(std::make_shared<Object*>(this)), id_(World::Get().NextId()) {}
Object::~Object() { *life_ = nullptr; }

}  // namespace engine
