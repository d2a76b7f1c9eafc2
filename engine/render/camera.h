#pragma once
// An orthographic camera looking down the z axis from its object's position.
//
// Screen points are window pixels with the origin at the bottom-left corner (as Input gives
// them); z of a screen point is the distance along the view axis from the camera. The camera's
// rotation plays no part. orthographicSize is half the height of the view in world units: the
// default 3.6 shows 7.2 units top to bottom, so a 720-pixel-tall window shows 100 pixels per
// unit, the scale the game's sprites are made at.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  float orthographicSize = 3.6f;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1.f};
  // Cameras draw lowest depth first; later ones draw over the earlier picture.
  float depth = 0;
  // Nothing: draw over what the cameras before drew (an overlay camera).
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Bit n set: objects on layer n are drawn.
  int cullingMask = -1;

  // The camera tagged "MainCamera", else the first of the enabled cameras in drawing order;
  // nullptr when there is none.
  static Camera* main();
  // Enabled cameras, in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Size of the screen in pixels (the renderer's output; Input's screen size before it exists).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  // The world rectangle the camera shows.
  Rect worldView() const;

  std::uint64_t creationOrder() const { return serial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t serial_;
};

}  // namespace engine
