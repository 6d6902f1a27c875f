/*
 * Shows the creep kinds of the next wave as a row of icon and count items. Contents folds the
 * sub-waves into one entry per kind, and Refresh writes the entries into items, which grow by
 * cloning and are hidden when spare. A new wave only sets dirty_, and LateUpdate does the refresh.
 */
#include "game/ui/ui_next_wave.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/spawning/spawn_manager.h"
#include "game/spawning/wave.h"
#include "game/units/unit_creep.h"

namespace vorn {

std::vector<UINextWave::Entry> UINextWave::Contents(const Wave& wave) {
  std::vector<Entry> out;
  for (const SubWave& sub : wave.subWaveList) {
    UnitCreep* c = sub.prefab.get();
    if (!c || sub.spawnCount <= 0) continue;
    Entry* same = nullptr;
    // Sub-waves of 3 A, 2 B and 4 A give A 7, B 2. A negative prefabID matches nothing, so such
    // templates are merged only when they are the same object.
    for (Entry& e : out)
      if (e.creep == c || (c->prefabID >= 0 && e.creep->prefabID == c->prefabID)) same = &e;
    if (same)
      same->count += sub.spawnCount;
    else
      out.push_back({c, sub.spawnCount});
  }
  return out;
}

void UINextWave::VisitFields(eng::FieldVisitor& v) {
  v("row", row)("item", item);
}

void UINextWave::OnEnable() {
  VORN::onNewWaveE.Subscribe(this, &UINextWave::OnNewWave);
}

void UINextWave::OnDisable() {
  VORN::onNewWaveE.Unsubscribe(this, &UINextWave::OnNewWave);
}

void UINextWave::Start() {
  items.clear();
  if (item) {
    items.emplace_back(item.get());
    items.back().Init();
  }
  Refresh();
}

// After the frame's calls: an endless level makes the wave after next as it calls one.
void UINextWave::LateUpdate() {
  if (dirty_) Refresh();
}

void UINextWave::Refresh() {
  dirty_ = false;
  const Wave* next = SpawnManager::GetNextWave();
  const std::vector<Entry> contents = next ? Contents(*next) : std::vector<Entry>{};
  if (row) row->SetActive(!contents.empty());
  if (contents.empty() || items.empty()) return;
  // items[0] is the authored item and the source of the clones, so the first clone is named
  // "Item1".
  while (items.size() < contents.size()) {
    items.push_back(UIObject::Clone(items[0].rootObj.get(), "Item" + std::to_string(items.size())));
    items.back().Init();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    UIObject& it = items[i];
    it.SetActive(i < contents.size());
    if (i >= contents.size()) continue;
    const UnitCreep& c = *contents[i].creep;
    const std::string count = "x" + std::to_string(contents[i].count);
    it.SetIcon(c.icon);
    // SetIcon has just hidden the image for an empty icon, so the text has to name the kind: "Name
    // x5" instead of "x5".
    if (it.lbMain) it.lbMain->text = c.icon.empty() ? c.unitName + " " + count : count;
  }
}

}  // namespace vorn
