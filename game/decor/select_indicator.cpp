/*
 * Looks up the particle system on the first enable, then stops it, converts the heading to radians
 * and plays it again.
 */
#include "game/decor/select_indicator.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vorn {

void SelectIndicator::OnEnable() {
  if (!init) {
    init = true;
    pSystem = GetComponent<eng::ParticleSystem>();
  }
  if (!pSystem) return;
  pSystem->Stop();
  pSystem->startRotation = transform()->eulerAngles().y * eng::kDeg2Rad;
  pSystem->Play();
}

}  // namespace vorn
