#pragma once
// Shows a loading picture and loads a scene: the picture is drawn for one frame, then the scene
// replaces the current one (loading never blocks a frame waiting). A scene that does not load
// (the loader reports why) takes the picture away again and the current scene goes on.
//
// Authored field: "loadingImage" (a scene object, normally an inactive full-screen panel).

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace vorn {

class LoadingScreenController : public eng::Behaviour {
  ENG_COMPONENT(LoadingScreenController)

 public:
  eng::Ref<eng::GameObject> loadingImage;

  void VisitFields(eng::FieldVisitor& v) override { v("loadingImage", loadingImage); }

  void Load(const std::string& scene);
  // Through `via` when there is one, else directly.
  static void Load(LoadingScreenController* via, const std::string& scene);
  bool IsLoading() const { return loading_; }

 private:
  eng::Routine LoadRoutine(std::string scene);
  bool loading_ = false;
};

}  // namespace vorn
