#pragma once
// Base of everything that lives in a scene. Each object carries a shared "life" cell that
// points back at it until the object is really gone; weak references (Ref<T>) read it.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A GameObject's own name; a component answers with its object's name.
  virtual const std::string& name() const = 0;
  virtual void SetName(std::string n) = 0;
  std::uint64_t instanceId() const { return id_; }
  // True once Destroy() has been asked for this object (it still exists until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<Object*>& life() const { return life_; }

  // Scene objects come from size-class slabs (see object_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 private:
  friend class World;
  std::shared_ptr<Object*> life_;
  std::uint64_t id_;
  bool destroyRequested_ = false;
};

// Asks for the object (a GameObject or a Component) to be removed at the end of this frame,
// or after `delaySeconds` of game time.
void Destroy(Object* object, float delaySeconds = 0.f);

}  // namespace engine
