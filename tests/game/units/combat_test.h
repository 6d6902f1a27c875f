#pragma once
// Small fights built in code: towers and creeps whose hooks a test sets (route position,
// flying, turret), with colliders on their layers so that range queries find them, shot
// templates in the template store, and a level that is started so that the fixed step runs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/vorn.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/shoot_object.h"
#include "game/units/unit.h"
#include "tests/game/core/game_test.h"
#include "tests/support/fake_units.h"

namespace vorn::test {

class CombatTest : public GameTest {
 protected:
  // The level before it runs: a controller and a spawn manager that keeps the creep list.
  void Level() {
    Building().CreateObject("GameControl")->AddComponent<GameControl>();
    Building().CreateObject("SpawnManager")->AddComponent<SpawnManager>()->spawnCDType =
        SpawnManager::_SpawnCDType::None;
  }
  // Wakes the level and, unless told not to, starts the game (the fixed step of units runs
  // from then on). Objects made afterwards go straight into the running scene.
  void Start(bool startGame = true) {
    Wake();
    woken_ = true;
    for (FakeUnit* c : pendingCreeps_) SpawnManager::AddActiveUnit(c);
    pendingCreeps_.clear();
    if (startGame) GameControl::StartGame();
  }
  eng::Scene& Scene() { return woken_ ? w.scene() : Building(); }

  // A tower at pos with a box collider on the tower layer; configure runs before its creation.
  FakeUnit* Tower(const eng::Vec3& pos, float range = 5,
                  const std::function<void(FakeUnit&, eng::GameObject&)>& configure = nullptr) {
    eng::GameObject* go = Scene().CreateObject("Tower");
    go->SetLayer(VORN::GetLayerTower());
    go->transform()->SetPosition(pos);
    go->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 2, 1));
    auto* t = go->AddComponent<FakeUnit>();
    t->tower = t->turret = true;
    t->statsList[0].attackRange = range;
    t->statsList[0].damageMin = t->statsList[0].damageMax = 3;
    t->instanceID = ++towers_;
    if (configure) configure(*t, *go);
    return t;
  }

  // A creep at pos with a sphere collider on the creep layer, lifted off its position as the
  // authored creeps have it.
  FakeUnit* Creep(const eng::Vec3& pos, float hp = 10) {
    eng::GameObject* go = Scene().CreateObject("Creep");
    go->SetLayer(VORN::GetLayerCreep());
    go->transform()->SetPosition(pos);
    auto* col = go->AddComponent<eng::SphereCollider>();
    col->SetCenter(eng::Vec3(0, 0.6f, 0));
    col->SetRadius(0.45f);
    auto* c = go->AddComponent<FakeUnit>();
    c->creep = true;
    c->hp = hp;
    c->unitRadius = 0.35f;
    c->instanceID = ++creeps_;
    if (woken_)
      SpawnManager::AddActiveUnit(c);
    else
      pendingCreeps_.push_back(c);
    return c;
  }

  // A creep template in the template store, for creeps that come from the pool.
  FakeUnit* CreepTemplate() {
    eng::GameObject* go = eng::Resources::TemplateStore().CreateObject("CreepT");
    go->SetLayer(VORN::GetLayerCreep());
    go->AddComponent<eng::SphereCollider>()->SetRadius(0.4f);
    auto* c = go->AddComponent<FakeUnit>();
    c->creep = true;
    c->unitRadius = 0.35f;
    return c;
  }
  // A pooled creep taken for a new life: full hit points and a fresh instance ID.
  FakeUnit* NewLife(FakeUnit* tmpl, const eng::Vec3& pos, float hp = 10) {
    eng::GameObject* go = ObjectPoolManager::Spawn(tmpl->gameObject(), pos, eng::math::Identity());
    auto* c = go->GetComponent<FakeUnit>();
    c->hp = hp;
    c->instanceID = ++creeps_;
    return c;
  }

  // A shot template; lines: renderers made as children for beams and bolts.
  ShootObject* Shot(ShootObject::_Type type, int lines = 0) {
    eng::Scene& store = eng::Resources::TemplateStore();
    eng::GameObject* go = store.CreateObject("Shot" + std::to_string(++shots_));
    auto* s = go->AddComponent<ShootObject>();
    s->type = type;
    for (int i = 0; i < lines; ++i) {
      eng::GameObject* l = store.CreateObject("Line", go->transform());
      auto* r = l->AddComponent<eng::LineRenderer>();
      if (type == ShootObject::_Type::Beam)
        s->lines.emplace_back(r);
      else
        s->lightningRenderers.emplace_back(r);
    }
    return s;
  }
  // A copy of the template from the pool at pos, not launched.
  static ShootObject* Take(ShootObject* tmpl, const eng::Vec3& pos) {
    eng::GameObject* go = ObjectPoolManager::Spawn(tmpl->gameObject(), pos, eng::math::Identity());
    return go ? go->GetComponent<ShootObject>() : nullptr;
  }

  // Every shot copy of the scene that is in flight.
  std::vector<ShootObject*> ShotsInFlight() {
    std::vector<ShootObject*> out;
    for (ShootObject* s : w.scene().FindObjectsOfType<ShootObject>())
      if (s->IsShot() && !s->HasHit()) out.push_back(s);
    return out;
  }

  static std::vector<Unit*> Targets(const Unit* u) {
    std::vector<Unit*> out;
    for (const eng::Ref<Unit>& t : u->attackTargetList) out.push_back(t.get());
    return out;
  }

  // Steps frames until pred holds; false after maxSeconds.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 10) {
    const int frames = static_cast<int>(maxSeconds / eng::TestWorld::kFrameTime) + 1;
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      w.StepFrames(1);
    }
    return pred();
  }

  static double Now() { return eng::Time::time(); }
  static constexpr double kFrame = eng::TestWorld::kFrameTime;

 private:
  int towers_ = 0, creeps_ = 0, shots_ = 0;
  bool woken_ = false;
  std::vector<FakeUnit*> pendingCreeps_;
};

}  // namespace vorn::test
