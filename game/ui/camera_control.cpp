/*
 * Turns each frame's mouse or touch input into movement of a pivot, this object's transform, and
 * of the camera below it. Update measures the pointer's movement, then TouchInput or MouseInput
 * runs the pan, limit, zoom and rotation steps, which share the drag flags and currentZoom, the
 * depth the camera is heading for. Pan moves the pivot along its heading, ClampPosition holds it
 * within the limits, and Zoom eases the child toward its target. Awake has to run before these
 * steps, because they use the pivot transform it caches. Static helpers reach the control through
 * instance.
 */
#include "game/ui/camera_control.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/ui/event_system.h"
#include "game/core/vorn.h"
#include "game/ui/ui_control.h"

namespace vorn {

void CameraControl::VisitFields(eng::FieldVisitor& v) {
  v("useTouchInput", useTouchInput)("enableZoom", enableZoom)("enableRotate", enableRotate)(
      "scrollKey", scrollKey)("scrollCursorDrag", scrollCursorDrag)("scrollCursorOnEdge", scrollCursorOnEdge)(
      "scrollCursorOnEdgeTH", scrollCursorOnEdgeTH)("avoidClipping", avoidClipping)(
      "scrollSpeed", scrollSpeed)("zoomSpeed", zoomSpeed)("rotateSpeed", rotateSpeed)(
      "enablePositionLimit", enablePositionLimit)("minPosX", minPosX)("maxPosX", maxPosX)("minPosZ", minPosZ)(
      "maxPosZ", maxPosZ)("minZoomDistance", minZoomDistance)("maxZoomDistance", maxZoomDistance)(
      "minRotateAngle", minRotateAngle)("maxRotateAngle", maxRotateAngle)(
      "linkPanLimitToZoom", linkPanLimitToZoom)("limitExtX_ZOut", limitExtX_ZOut)(
      "limitExtZ_ZOut", limitExtZ_ZOut)("showGizmo", showGizmo);
}

void CameraControl::Awake() {
  thisT = transform();
  instance = this;
}

void CameraControl::OnDestroy() {
  // Only the registered control clears the reference, so destroying another one leaves it in
  // place.
  if (instance.get() == this) instance = nullptr;
}

void CameraControl::ResetStatics() {
  instance = nullptr;
  mainCam = nullptr;
}

void CameraControl::Start() {
  if (thisT->childCount() > 0) {
    camT = thisT->GetChild(0);
    // Starting from the authored depth keeps the first Zoom from moving the camera, unless that
    // depth lies outside the zoom limits.
    currentZoom = camT->localPosition().z;
  }
  // Without this the first Update would take the pointer's whole distance from the origin as one
  // frame's drag.
  lastMousePos = eng::Input::mousePosition();
}

eng::Camera* CameraControl::GetMainCam() {
  if (!mainCam) return InitMainCamera();
  return mainCam.get();
}

eng::Camera* CameraControl::InitMainCamera() {
  mainCam = eng::Camera::main();
  if (!mainCam) eng::Log::Warning("Main camera not found");
  return mainCam.get();
}

bool CameraControl::IsCursorOnUI(int inputID) {
  // Without an event system there is no interface to hit, so presses count as made on the level.
  if (!eng::EventSystem::current()) return false;
  return eng::EventSystem::IsPointerOverGameObject(inputID);
}

// Whether the tower drag and ability aiming stop drag-panning: the input controller's
// setting, on without one.
static bool DragSwitchApplies() {
  return UIControl::DisableCameraDragOnDragNDrop();
}

void CameraControl::DisableScrollCursorDrag() {
  if (instance && DragSwitchApplies()) instance->tempDisableScrollCursorDrag = true;
}

void CameraControl::EnableScrollCursorDrag() {
  if (instance && DragSwitchApplies()) instance->tempDisableScrollCursorDrag = false;
}

void CameraControl::AnswerScreenRay(eng::Vec3 screenPoint, ScreenRay& answer) {
  eng::Camera* cam = GetMainCam();
  // Without a main camera the answer stays as the caller filled it, valid included.
  if (!cam) return;
  answer.valid = true;
  answer.ray = cam->ScreenPointToRay(screenPoint);
  answer.worldPoint = cam->ScreenToWorldPoint(screenPoint);
}

void CameraControl::OnTowerDrag(bool dragging) {
  if (dragging)
    DisableScrollCursorDrag();
  else
    EnableScrollCursorDrag();
}

void CameraControl::Update() {
  const eng::Vec3 mouse = eng::Input::mousePosition();
  mouseDeltaPos = mouse - lastMousePos;
  lastMousePos = mouse;
  if (useTouchInput)
    TouchInput();
  else
    MouseInput();
}

void CameraControl::TouchInput() {
  const int touches = eng::Input::touchCount();
  float h = 0, v = 0;  // this frame's drag, which the limits then hold in
  if (scrollCursorDrag && !tempDisableScrollCursorDrag && scrollSpeed != 0) {
    // A second finger ends the drag, and panning resumes only after a new press, so a pinch does
    // not pan as well.
    if (eng::Input::GetMouseButton(0) && touches < 2) {
      if (!dragScrolling) {
        // Only at the press: a drag begun on the interface stays off when the finger leaves
        // it. The first frame only remembers the position.
        if (eng::Input::GetMouseButtonDown(0)) dragScrolling = !IsCursorOnUI(-1);
      } else {
        h = mouseDeltaPos.x * -0.1f;
        v = mouseDeltaPos.y * -0.1f;
        Pan(h, v);
      }
    } else {
      dragScrolling = false;
    }
  }
  // Runs even without a drag, because limits linked to the zoom can tighten around a resting
  // pivot.
  ClampPosition(h, v);

  if (enableZoom) {
    if (touches == 2) {
      const eng::Touch t0 = eng::Input::GetTouch(0), t1 = eng::Input::GetTouch(1);
      const eng::Vec2 p0 = t0.position - t0.deltaPosition, p1 = t1.position - t1.deltaPosition;
      const float lens = glm::length(p0) * glm::length(p1);
      bool counts = lens < 1e-15f;
      if (!counts) {
        // Rounding can push the cosine of parallel vectors just past 1, where the arc cosine is
        // undefined.
        const float c = std::clamp(glm::dot(p0, p1) / lens, -1.f, 1.f);
        counts = glm::degrees(eng::math::Acos(c)) < 15;
      }
      if (counts) {
        const float change = glm::length(p0 - p1) - glm::length(t0.position - t1.position);
        currentZoom = ClampZoom(currentZoom + change * zoomSpeed * 0.1f);
      }
    }
    Zoom();
  }

  if (enableRotate && touches == 2) {
    // A finger that did not move keeps its zero vector, since normalizing it would divide by zero.
    auto unit = [](eng::Vec2 d) { return glm::length(d) > 0 ? glm::normalize(d) : d; };
    const eng::Vec2 u = unit(eng::Input::GetTouch(0).deltaPosition),
                    w = unit(eng::Input::GetTouch(1).deltaPosition);
    // Only directions count, not finger speed: both fingers moving right give a full rotateSpeed
    // of yaw, one alone gives half, and opposite movements cancel out.
    SetPitchYaw(-(u.y + w.y) * 0.5f * rotateSpeed, (u.x + w.x) * 0.5f * rotateSpeed);
  }
}

void CameraControl::MouseInput() {
  if (enableRotate) {
    // The interface is tested only at the press, so a rotation begun on the level continues over a
    // panel until the button is released.
    if (eng::Input::GetMouseButtonDown(1) && !IsCursorOnUI(-1)) dragRotating = true;
    if (dragRotating && eng::Input::GetMouseButton(1)) {
      if (mouseDeltaPos != eng::Vec3(0))
        SetPitchYaw(-rotateSpeed * mouseDeltaPos.y, rotateSpeed * mouseDeltaPos.x);
    } else {
      dragRotating = false;
    }
  }

  const bool dragOn = scrollCursorDrag && !tempDisableScrollCursorDrag;
  if ((scrollKey || dragOn || scrollCursorOnEdge) && scrollSpeed != 0) {
    float h = 0, v = 0;
    // Keys, drag and screen edges write the same h and v in this order, so a later source replaces
    // an earlier one instead of adding to it.
    if (scrollKey) {
      if (eng::Input::GetButton("Horizontal")) h = eng::Input::GetAxisRaw("Horizontal");
      if (eng::Input::GetButton("Vertical")) v = eng::Input::GetAxisRaw("Vertical");
    }
    if (dragOn) {
      if (eng::Input::GetMouseButtonDown(0) && !IsCursorOnUI(-1)) dragScrolling = true;
      if (dragScrolling && eng::Input::GetMouseButton(0)) {
        h = mouseDeltaPos.x * -0.1f;
        v = mouseDeltaPos.y * -0.1f;
      } else {
        dragScrolling = false;
      }
    }
    if (scrollCursorOnEdge) {
      const eng::Vec3 m = eng::Input::mousePosition();
      const float w = static_cast<float>(eng::Input::screenWidth()),
                  ht = static_cast<float>(eng::Input::screenHeight());
      // With a width of 1920 and a threshold of 10, x from 1910 up pans right and x up to 10 pans
      // left; between them h keeps the value from keys or drag.
      if (m.x >= w - scrollCursorOnEdgeTH)
        h = 1;
      else if (m.x <= scrollCursorOnEdgeTH)
        h = -1;
      if (m.y >= ht - scrollCursorOnEdgeTH)
        v = 1;
      else if (m.y <= scrollCursorOnEdgeTH)
        v = -1;
    }
    Pan(h, v);
    ClampPosition(h, v);
  }

  if (enableZoom) {
    const float a = eng::Input::GetAxis("Mouse ScrollWheel");
    if (a != 0) currentZoom = ClampZoom(currentZoom + a * zoomSpeed);
    Zoom();
  }
}

// Uses only the pivot's yaw, so a pitched camera still pans level and the pivot keeps its height.
void CameraControl::Pan(float h, float v) {
  if (h == 0 && v == 0) return;
  const eng::Quat yaw = eng::math::Euler(0, thisT->eulerAngles().y, 0);
  const eng::Vec3 right = yaw * eng::Vec3(1, 0, 0), forward = yaw * eng::Vec3(0, 0, 1);
  const float step = scrollSpeed * eng::Time::unscaledDeltaTime();
  thisT->SetPosition(thisT->position() + (right * h + forward * v) * step);
}

// Reads the camera's actual depth, not the target, so linked limits follow the smoothed zoom. With
// distances 8 to 30, a depth of -19 gives (19 - 8) / 22 = 0.5.
float CameraControl::ZoomOutRatio() const {
  const float range = maxZoomDistance - minZoomDistance;
  if (range <= 0 || !camT) return 1;
  return (std::abs(camT->localPosition().z) - minZoomDistance) / range;
}

std::pair<float, float> CameraControl::GetLimitX() const {
  if (!linkPanLimitToZoom) return {minPosX, maxPosX};
  // Limits widen as the camera comes closer: with -10 to 10 and an extension of 10, a ratio of 0.5
  // gives -15 to 15, and fully zoomed out they are the authored values.
  const float e = limitExtX_ZOut * (1 - ZoomOutRatio());
  return {minPosX - e, maxPosX + e};
}

std::pair<float, float> CameraControl::GetLimitZ() const {
  if (!linkPanLimitToZoom) return {minPosZ, maxPosZ};
  const float e = limitExtZ_ZOut * (1 - ZoomOutRatio());
  return {minPosZ - e, maxPosZ + e};
}

void CameraControl::ClampPosition(float h, float v) {
  if (!enablePositionLimit) return;
  if (h == 0 && v == 0 && !linkPanLimitToZoom) return;
  const auto [x0, x1] = GetLimitX();
  const auto [z0, z1] = GetLimitZ();
  eng::Vec3 p = thisT->position();
  // std::clamp needs its lower bound not above the upper one; if the limits cross, the pivot is
  // held at x0.
  p.x = std::clamp(p.x, x0, std::max(x0, x1));
  p.z = std::clamp(p.z, z0, std::max(z0, z1));
  thisT->SetPosition(p);
}

void CameraControl::Zoom() {
  if (!camT) return;
  eng::Vec3 local = camT->localPosition();
  if (avoidClipping) {
    // The ray runs from the pivot to where the camera would stand at the target depth, not to
    // where it is now.
    const eng::Vec3 target = thisT->TransformPoint(eng::Vec3(local.x, local.y, currentZoom));
    const eng::Vec3 from = thisT->position();
    const float dist = glm::length(target - from);
    eng::RaycastHit hit;
    // The distance test has to come first, because the direction is divided by it.
    hasObstacle = dist > 0 && eng::Physics::Raycast(from, (target - from) / dist, hit, dist);
    if (hasObstacle) {
      // Stops at 85% of the way to the obstacle: a hit 10 units away gives a depth of -8.5, even
      // if that is closer than minZoomDistance.
      const float goal = -0.85f * glm::length(hit.point - from);
      local.z += (goal - local.z) * std::clamp(eng::Time::deltaTime() * 50, 0.f, 1.f);
      camT->SetLocalPosition(local);
      // currentZoom is left alone here, so the camera eases back to the chosen depth once the
      // obstacle is gone.
      return;
    }
  }
  currentZoom = ClampZoom(currentZoom);
  // Covers a share of the remaining gap, 8% for a frame of 0.02 s; capping it at 1 keeps a long
  // frame from overshooting.
  local.z += (currentZoom - local.z) * std::clamp(eng::Time::deltaTime() * 4, 0.f, 1.f);
  camT->SetLocalPosition(local);
}

void CameraControl::SetPitchYaw(float pitchDelta, float yawDelta) {
  const eng::Vec3 e = thisT->localEulerAngles();
  // Angles may be read as 0 to 360, so 350 becomes -10 before clamping; otherwise a slight upward
  // tilt would jump to maxRotateAngle.
  float pitch = e.x > 180 ? e.x - 360 : e.x;
  pitch = std::clamp(pitch + pitchDelta, minRotateAngle, maxRotateAngle);
  thisT->SetLocalEulerAngles(eng::Vec3(pitch, e.y + yawDelta, 0));
}

}  // namespace vorn
