/*
 * Flattens a canvas's active objects into one depth first list with index ranges for their
 * components. Build empties the lists and refills them through Add, noting the hierarchy versions
 * that Stale later compares. Group values are not stored but combined from the live components by
 * EffectOf, so changing an alpha needs no rebuild.
 */
#include "engine/ui/canvas_tree.h"

#include "engine/math/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

bool CanvasTree::Stale(const Transform* root) const {
  return root != root_ || structure_ != GameObject::structureVersion() || subtree_ != root->subtreeVersion();
}

void CanvasTree::Build(Transform* root) {
  nodes.clear();
  graphics.clear();
  groups.clear();
  layouts.clear();
  placed.clear();
  root_ = root;
  structure_ = GameObject::structureVersion();
  subtree_ = root->subtreeVersion();
  // An inactive root leaves the lists empty, and passes over them then do nothing.
  if (root->gameObject()->activeInHierarchy()) Add(root, -1);
}

// Depth first by an explicit stack: a deep hierarchy must not run the call stack out.
void CanvasTree::Add(Transform* root, int rootParent) {
  struct Pending {
    Transform* t;
    int parent;
  };
  std::vector<Pending> stack{{root, rootParent}};
  std::vector<int> open;  // nodes whose subtree is still being listed, outermost first
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    // Close the subtrees this node is not part of.
    while (!open.empty() && open.back() != p.parent) {
      // For A with children B and D, and C under B, the order is A0 B1 C2 D3. Reaching D closes C
      // and B with end 3, and A ends at 4.
      nodes[open.back()].end = static_cast<int>(nodes.size());
      open.pop_back();
    }
    GameObject* go = p.t->gameObject();
    Node n{};
    n.object = go;
    n.rect = go->GetComponent<RectTransform>();
    n.parent = p.parent;
    n.firstGraphic = static_cast<int>(graphics.size());
    n.firstGroup = static_cast<int>(groups.size());
    n.firstLayout = static_cast<int>(layouts.size());
    go->ForEachComponent<Graphic>([&](Graphic& g) {
      if (g.enabled()) graphics.push_back(&g);
    });
    go->ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
      if (g.enabled()) groups.push_back(&g);
    });
    go->ForEachComponent<LayoutGroup>([&](LayoutGroup& g) {
      if (g.enabled()) layouts.push_back(&g);
    });
    n.graphicCount = static_cast<int>(graphics.size()) - n.firstGraphic;
    n.groupCount = static_cast<int>(groups.size()) - n.firstGroup;
    n.layoutCount = static_cast<int>(layouts.size()) - n.firstLayout;
    const int index = static_cast<int>(nodes.size());
    // The parent is already in the list with its final layoutCount, as parents are added before
    // their children.
    if (p.parent >= 0 && nodes[p.parent].layoutCount > 0 && n.rect) placed.push_back(n.rect);
    // The climb stops at the first ancestor already marked, because everything above it was marked
    // by the same climb.
    if (n.groupCount > 0)
      for (int a = p.parent; a >= 0 && !nodes[a].groupsBelow; a = nodes[a].parent)
        nodes[a].groupsBelow = true;
    nodes.push_back(n);
    open.push_back(index);
    const auto& kids = p.t->children();
    // Pushed in reverse, so the first sibling is popped first and sibling order is kept.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->gameObject()->activeInHierarchy()) stack.push_back({*it, index});
  }
  for (int i : open) nodes[i].end = static_cast<int>(nodes.size());
}

// Two groups at alpha 0.5 give 0.25, and an alpha of 2 counts as 1. A node without groups keeps
// the neutral defaults.
CanvasTree::GroupEffect CanvasTree::EffectOf(const Node& n) const {
  GroupEffect e;
  for (int i = n.firstGroup; i < n.firstGroup + n.groupCount; ++i) {
    const CanvasGroup& g = *groups[i];
    e.alpha *= math::Clamp01(g.alpha);
    e.blocks = e.blocks && g.blocksRaycasts;
    e.ignoreParents = e.ignoreParents || g.ignoreParentGroups;
  }
  return e;
}

}  // namespace eng
