/*
 * Keeps the list of enabled cameras and converts between window pixels and world units. Cameras
 * enter the list in OnEnable and leave it in OnDisable or on destruction; the list holds plain
 * pointers and owns none of them. Every conversion goes through pixelsPerUnit and treats the
 * camera's position as the centre of the screen.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  return list;
}
std::uint64_t& Serial() {
  static std::uint64_t n = 0;
  return n;
}
// Serials are unique, so two cameras of equal depth still have a fixed order.
bool DrawsBefore(const Camera* a, const Camera* b) {
  if (a->depth != b->depth) return a->depth < b->depth;
  return a->creationOrder() < b->creationOrder();
}
}  // namespace

Camera::Camera() : serial_(++Serial()) {}
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  auto& l = Enabled();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// Sorts a copy, so the caller may enable or disable cameras while walking it.
std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = Enabled();
  std::sort(out.begin(), out.end(), DrawsBefore);
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  // A single pass finds the earliest camera overall and the earliest tagged one, without sorting.
  for (Camera* c : Enabled()) {
    if (!first || DrawsBefore(c, first)) first = c;
    if (c->gameObject().CompareTag("MainCamera") && (!tagged || DrawsBefore(c, tagged))) tagged = c;
  }
  return tagged ? tagged : first;
}

int Camera::pixelWidth() const { return Renderer::initialized() ? Renderer::width() : Input::state().screenWidth; }
int Camera::pixelHeight() const { return Renderer::initialized() ? Renderer::height() : Input::state().screenHeight; }
float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? float(pixelWidth()) / float(h) : 1.f;
}

float Camera::pixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero or turning the picture over.
  const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return float(pixelHeight()) / (2.f * size);
}

// At 1280 x 720 and size 3.6 there are 100 pixels per unit, so a camera at the origin shows 12.8 x
// 7.2 units from (-6.4, -3.6).
Rect Camera::worldView() const {
  const Vector3 p = transform().position();
  const float ppu = pixelsPerUnit();
  const float w = float(pixelWidth()) / ppu, h = float(pixelHeight()) / ppu;
  return {p.x - w / 2, p.y - h / 2, w, h};
}

// The inverse of WorldToScreenPoint; a change to one needs the same change in the other.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector3 p = transform().position();
  const float ppu = pixelsPerUnit();
  return {p.x + (screen.x - float(pixelWidth()) / 2.f) / ppu, p.y + (screen.y - float(pixelHeight()) / 2.f) / ppu,
          p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 p = transform().position();
  const float ppu = pixelsPerUnit();
  return {(world.x - p.x) * ppu + float(pixelWidth()) / 2.f, (world.y - p.y) * ppu + float(pixelHeight()) / 2.f,
          world.z - p.z};
}

}  // namespace engine
