#pragma once
// A view into the scene. Screen points are pixels with the origin at the bottom left; their z
// is the depth in world units along the camera's forward axis. The pixel size is the input's
// screen size, which the window keeps equal to the framebuffer. View space is left-handed:
// x right, y up, +z forward.

#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

namespace eng {

class Camera final : public Component {
  ENG_COMPONENT(Camera)

 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.52f, 0.68f, 0.84f, 1};
  float depth = 0;  // cameras draw in increasing depth; the lowest clears the screen

  // The first enabled camera (creation order) on an active object named "MainCamera", else the
  // first enabled camera of the active scene; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects.
  static const std::vector<Camera*>& allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  Mat4 projectionMatrix() const { return ProjectionMatrix(aspect()); }
  Mat4 ProjectionMatrix(float aspectRatio) const;

  // x, y in pixels, z = depth along forward.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point under screen (x, y) at depth z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // From the near plane through the screen point; z of the point is ignored.
  Ray ScreenPointToRay(const Vec3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  ~Camera() override { OnDisable(); }

  void VisitFields(FieldVisitor& v) override {
    v("orthographic", orthographic)("fieldOfView", fieldOfView)("orthographicSize", orthographicSize)(
        "nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)("backgroundColor", backgroundColor)(
        "depth", depth);
  }

 private:
  Vec3 ViewPoint(float sx, float sy, float z) const;
};

}  // namespace eng
