#pragma once
// The scene's sun: a directional light shining along its object's forward axis, with the
// ambient light of the scene (a sky colour from above fading to a ground colour from below).
// The renderer uses one light: the first enabled one (creation order) of the active scene.

#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

enum class LightType { Directional };
std::span<const char* const> EnumNames(LightType*);

class Light final : public Component {
  ENG_COMPONENT(Light)

 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0 = no darkening, 1 = only ambient in shadow
  float shadowDistance = 60;     // shadows are drawn this far in front of the camera
  Color ambientColor{0.42f, 0.46f, 0.55f, 1};
  Color ambientGroundColor{0.25f, 0.23f, 0.2f, 1};

  static Light* main();
  Vec3 direction() const;  // unit vector the light travels along

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  ~Light() override { OnDisable(); }

  // "lightType" in files: a component's "type" key names its component type.
  void VisitFields(FieldVisitor& v) override {
    v("lightType", type)("color", color)("intensity", intensity)("shadows", shadows)(
        "shadowStrength", shadowStrength)("shadowDistance", shadowDistance)("ambientColor", ambientColor)(
        "ambientGroundColor", ambientGroundColor);
  }
};

}  // namespace eng
