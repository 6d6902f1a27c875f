/*
 * Keeps the list of enabled cameras, picks the main one, and converts between world space and
 * screen pixels. OnEnable and OnDisable maintain the list that main() searches. WorldToScreenPoint
 * runs through the view and projection matrices, while ViewPoint undoes the projection by hand for
 * ScreenToWorldPoint and ScreenPointToRay. A change to the projection therefore has to be made in
 * both ProjectionMatrix and ViewPoint, or picking no longer matches the picture.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace eng {

namespace {
std::vector<Camera*>& List() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

// The lists are short; searching them keeps copies (clones) from inheriting a "listed" flag.
void Camera::OnEnable() {
  auto& l = List();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() {
  auto& l = List();
  // Removing an unlisted camera does nothing, so OnDisable, OnDestroy and the destructor can all
  // run for the same one.
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Camera*>& Camera::allCameras() {
  return List();
}

Camera* Camera::main() {
  Scene* active = SceneManager::Active();
  Camera *named = nullptr, *any = nullptr;
  for (Camera* c : List()) {
    if (active && c->gameObject()->scene() != active) continue;
    // Compares ids because list order is enabling order: a camera switched off and on again moves
    // to the end.
    auto earlier = [&](Camera* best) { return !best || c->InstanceId() < best->InstanceId(); };
    if (c->gameObject()->name() == "MainCamera" && earlier(named)) named = c;
    if (earlier(any)) any = c;
  }
  return named ? named : any;
}

int Camera::pixelWidth() const {
  return Input::screenWidth();
}
int Camera::pixelHeight() const {
  return Input::screenHeight();
}
float Camera::aspect() const {
  return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()) : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  // Uses position and rotation only, so the object's scale does not enter the view.
  return glm::translate(Mat4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorldMatrix());
}

Mat4 Camera::ProjectionMatrix(float a) const {
  if (orthographic)
    return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  // glm::perspectiveLH_NO with the platform-independent tangent: the game picks by screen point.
  const float tanHalf = math::Tan(fieldOfView * kDeg2Rad / 2);
  Mat4 m(0.0f);
  m[0][0] = 1 / (a * tanHalf);
  m[1][1] = 1 / tanHalf;
  m[2][2] = (farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
  // Indices are column, then row: this copies view z into clip w, which gives the perspective
  // divide. Depth maps near to -1 and far to 1: with near 1 and far 3, m[2][2] is 2 and m[3][2] is
  // -3, so z = 3 gives (6 - 3) / 3 = 1.
  m[2][3] = 1;
  m[3][2] = -(2 * farClipPlane * nearClipPlane) / (farClipPlane - nearClipPlane);
  return m;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // Keeps the division finite for points in the camera's own plane, where w is 0 in perspective.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float nx = clip.x / w, ny = clip.y / w;
  return Vec3((nx + 1) * 0.5f * pixelWidth(), (ny + 1) * 0.5f * pixelHeight(), view.z);
}

// Camera-space point under screen (sx, sy) at depth z.
Vec3 Camera::ViewPoint(float sx, float sy, float z) const {
  // Maps pixels to -1..1: at width 800, sx = 600 gives 0.5. A zero-sized screen yields the centre.
  const float nx = pixelWidth() > 0 ? 2 * sx / pixelWidth() - 1 : 0;
  const float ny = pixelHeight() > 0 ? 2 * sy / pixelHeight() - 1 : 0;
  if (orthographic) return Vec3(nx * orthographicSize * aspect(), ny * orthographicSize, z);
  const float t = math::Tan(fieldOfView * kDeg2Rad * 0.5f);
  return Vec3(nx * t * aspect() * z, ny * t * z, z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return Vec3(cameraToWorldMatrix() * Vec4(ViewPoint(screen.x, screen.y, screen.z), 1));
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  const Mat4 toWorld = cameraToWorldMatrix();
  const Vec3 nearPoint = Vec3(toWorld * Vec4(ViewPoint(screen.x, screen.y, nearClipPlane), 1));
  Vec3 dir;
  if (orthographic) {
    dir = transform()->forward();
  } else {
    // In perspective x and y grow with z, so a second point one unit deeper lies on the same line
    // through the camera, and the difference gives the ray direction.
    const Vec3 farPoint = Vec3(toWorld * Vec4(ViewPoint(screen.x, screen.y, nearClipPlane + 1), 1));
    dir = glm::normalize(farPoint - nearPoint);
  }
  return Ray{nearPoint, dir};
}

}  // namespace eng
