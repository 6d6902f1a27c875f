#pragma once
// Moves the level camera: pans the pivot (drag, keys, screen edges), zooms the camera (its
// first child) along its local depth (pinch, wheel) and orbits the pivot (twist, secondary
// button drag), within authored limits. Panning runs in real time (also while paused); zoom
// smoothing in game time. Also keeps the main camera for pointer rays.

#include <utility>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {
class Camera;
}

namespace vorn {

struct ScreenRay;

class CameraControl : public eng::Behaviour {
  ENG_COMPONENT(CameraControl)

 public:
  static inline eng::Ref<CameraControl> instance;

  bool useTouchInput = false;
  bool enableZoom = true;
  bool enableRotate = true;
  bool scrollKey = true;
  bool scrollCursorDrag = true;
  bool scrollCursorOnEdge = true;
  float scrollCursorOnEdgeTH = 10;
  bool avoidClipping = false;
  bool hasObstacle = false;
  float scrollSpeed = 5;
  float zoomSpeed = 5;
  float rotateSpeed = 1;
  bool enablePositionLimit = true;
  float minPosX = -10, maxPosX = 10, minPosZ = -10, maxPosZ = 10;
  float minZoomDistance = 8, maxZoomDistance = 30;
  float minRotateAngle = 10, maxRotateAngle = 89;
  float currentZoom = 0;  // target local depth of the camera (-distance)
  bool linkPanLimitToZoom = false;
  float limitExtX_ZOut = 10, limitExtZ_ZOut = 10;
  bool showGizmo = true;  // editor drawing only

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Looked up again whenever the cached one is gone (a new scene); warns "Main camera not
  // found" when there is none.
  static eng::Camera* GetMainCam();
  static eng::Camera* InitMainCamera();
  static bool IsCursorOnUI(int inputID);
  static void DisableScrollCursorDrag();
  static void EnableScrollCursorDrag();
  // The camera's answers on the hub (installed with the type registration): the pointer ray
  // of the main camera, and drag-panning off while a tower is dragged.
  static void AnswerScreenRay(eng::Vec3 screenPoint, ScreenRay& answer);
  static void OnTowerDrag(bool dragging);

  std::pair<float, float> GetLimitX() const;
  std::pair<float, float> GetLimitZ() const;
  bool IsDragScrolling() const { return dragScrolling; }
  bool IsDragRotating() const { return dragRotating; }

  static void ResetStatics();

 private:
  void TouchInput();
  void MouseInput();
  void Pan(float h, float v);
  void ClampPosition(float h, float v);
  void Zoom();
  void SetPitchYaw(float pitchDelta, float yawDelta);
  float ClampZoom(float z) const { return std::clamp(z, -maxZoomDistance, -minZoomDistance); }
  // 0 at the closest zoom, 1 at the farthest; 1 when the zoom limits are equal.
  float ZoomOutRatio() const;

  static inline eng::Ref<eng::Camera> mainCam;

  eng::Ref<eng::Transform> camT;
  eng::Transform* thisT = nullptr;
  eng::Vec3 lastMousePos{0};
  eng::Vec3 mouseDeltaPos{0};
  bool dragRotating = false;
  bool dragScrolling = false;
  bool tempDisableScrollCursorDrag = false;
};

}  // namespace vorn
