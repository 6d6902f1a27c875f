#pragma once
// A level for attack and effect tests: fake units (tower, creep, flying, target group), a
// recorder of the floating texts, effect templates put into the effect catalogue, and creeps
// registered with the spawn manager so that splash finds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/time/clock.h"
#include "game/core/vorn.h"
#include "game/units/attack_info.h"
#include "game/units/effect_db.h"
#include "tests/game/spawning/spawning_test.h"
#include "tests/support/fake_units.h"

namespace vorn::test {

struct TextLog {
  struct Text {
    std::string msg;
    int attackType;
  };
  std::vector<Text> texts;
  void OnText(const std::string& msg, eng::Vec3, int attackType) { texts.push_back({msg, attackType}); }
};

class CombatWorld : public SpawnWorld {
 protected:
  CombatWorld() { VORN::onTextOverlayE.Subscribe(&log, &TextLog::OnText); }

  // A running level (game started, so fixed steps tick effects) with a spawn manager.
  void Level() {
    Control();
    Spawner(SpawnManager::_SpawnCDType::None, {});
    Wake();
    GameControl::StartGame();
  }
  // A unit in the running level at pos; a creep joins the spawn manager's live creeps and has
  // a body on the creep layer, which splash finds through physics.
  FakeUnit* Make(bool isTower, bool isCreep, const eng::Vec3& pos = eng::Vec3(0), float hp = 100) {
    eng::GameObject* go = w.scene().CreateObject(isTower ? "Tower" : "Creep");
    go->transform()->SetPosition(pos);
    if (isCreep) {
      go->SetLayer(VORN::GetLayerCreep());
      go->AddComponent<eng::SphereCollider>()->SetRadius(0.25f);
    }
    FakeUnit* u = go->AddComponent<FakeUnit>();
    u->tower = isTower;
    u->creep = isCreep;
    u->prefabID = isTower ? 10 : 50;
    u->statsList[0].hp = hp;
    u->hp = hp;
    if (isCreep) SpawnManager::AddActiveUnit(u);
    return u;
  }
  FakeUnit* Tower(const eng::Vec3& pos = eng::Vec3(0)) { return Make(true, false, pos); }
  FakeUnit* Creep(const eng::Vec3& pos = eng::Vec3(0), float hp = 100) { return Make(false, true, pos, hp); }

  // A template in the effect catalogue: a neutral modifier or multiplier, changed by the test
  // (references stay valid for the first 64 templates).
  static Effect& AddEffect(int prefabID, bool multiplier, float duration = 1) {
    if (Effect_DB::GetList().capacity() < 64) Effect_DB::GetList().reserve(64);
    Effect e;
    e.prefabID = prefabID;
    e.name = "Effect" + std::to_string(prefabID);
    if (multiplier)
      e.SetAsMultiplier(true);
    else
      e.SetAsModifier(true);
    e.duration = duration;
    Effect_DB::GetList().push_back(e);
    return Effect_DB::GetList().back();
  }
  // An applied copy from a source (kind, prefabID, ID as a level).
  static Effect From(const Effect& tmpl, Effect::_SrcType src, int srcPrefabID, int id) {
    Effect e = tmpl.Clone();
    e.srcType = src;
    e.srcPrefabID = srcPrefabID;
    e.ID = id;
    return e;
  }

  // Fixed steps of the unit alone.
  void Step(Unit* u, float dt, int n = 1) {
    w.clock().fixedDeltaTime = dt;
    for (int i = 0; i < n; ++i) u->FixedUpdate();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const TextLog::Text& t : log.texts) out.push_back(t.msg);
    return out;
  }

  TextLog log;
};

}  // namespace vorn::test
