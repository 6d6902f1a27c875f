#pragma once
// A headless world with a screen, a canvas and an event system, and helpers that build
// elements and drive the pointer.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace eng {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::SetScreenSize(1366, 768);
    canvasObj = w.scene().CreateObject("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    eventObj = w.scene().CreateObject("EventSystem");
    events = eventObj->AddComponent<EventSystem>();
  }

  // An element under `parent` (the canvas by default) placed by its bottom-left corner in
  // canvas units from the canvas's bottom-left corner when the parent is the canvas.
  GameObject* Box(const std::string& name, Vec2 bottomLeft, Vec2 size, GameObject* parent = nullptr,
                  bool withImage = true) {
    GameObject* go = w.scene().CreateObject(name, (parent ? parent : canvasObj)->transform());
    RectTransform* r = RectTransform::Of(go);
    r->SetAnchors(Vec2(0, 0), Vec2(0, 0));
    r->SetPivot(Vec2(0, 0));
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(bottomLeft);
    if (withImage) go->AddComponent<Image>();
    return go;
  }

  // Pointer actions, each followed by one frame.
  void MoveMouse(Vec2 p) {
    Input::InjectMousePosition(p);
    w.StepFrames(1);
  }
  void Press() {
    Input::InjectMouseButton(0, true);
    w.StepFrames(1);
  }
  void Release() {
    Input::InjectMouseButton(0, false);
    w.StepFrames(1);
  }
  void ClickAt(Vec2 p) {
    MoveMouse(p);
    Press();
    Release();
  }

  TestWorld w;
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  GameObject* eventObj = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace eng
