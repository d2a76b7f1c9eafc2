#pragma once
// Position, scale and rotation of an object relative to its parent.
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  // Rotation about the z axis, degrees, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;
  float rotation() const;
  // Maps a point of this transform's local space into world space and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  // Moves the object under `parent` (nullptr: a root of its scene). With worldPositionStays the
  // object keeps where it is on screen; otherwise it keeps its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Direct child by name, or a path "a/b/c"; nullptr when there is none.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

 private:
  Vector3 localPosition_{0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

}  // namespace engine
