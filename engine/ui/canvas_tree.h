#pragma once
// What the interface passes (layout, drawing, hit testing) need of a root canvas's objects, in
// one flat list: the active objects under the canvas depth first in sibling order (so draw
// order), each with its RectTransform, enabled graphics, canvas groups and layout groups and
// the extent of its subtree. Rebuilt only when the hierarchy changed
// (GameObject::structureVersion, the canvas's Transform::subtreeVersion); the values the
// passes read (positions, colours, alphas) are read live.

#include <cstdint>
#include <vector>

namespace eng {

class CanvasGroup;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;
class Transform;

struct CanvasTree {
  struct Node {
    GameObject* object;
    RectTransform* rect;  // nullptr when the object has none
    int parent;           // index, -1 for the canvas's own object
    int end;              // one past the last node of its subtree
    int firstGraphic, graphicCount;
    int firstGroup, groupCount;
    int firstLayout, layoutCount;
    bool groupsBelow;  // a canvas group on some object under this one
  };
  std::vector<Node> nodes;
  std::vector<Graphic*> graphics;      // enabled ones, in draw order
  std::vector<CanvasGroup*> groups;    // enabled ones
  std::vector<LayoutGroup*> layouts;   // enabled ones
  std::vector<RectTransform*> placed;  // those of the children of nodes with layouts

  bool Stale(const Transform* root) const;
  void Build(Transform* root);

  // The enabled groups of a node as their combined effect (CanvasGroup's rules): the product
  // of their alphas, whether all block pointer hits, whether one ignores the groups above.
  struct GroupEffect {
    float alpha = 1;
    bool blocks = true;
    bool ignoreParents = false;
  };
  GroupEffect EffectOf(const Node& n) const;

  // Calls fn(index, alpha) for each node in order with its opacity after the groups (`above`
  // is that of the objects above the canvas), leaving out the subtrees of nodes at opacity 0
  // when no group below could undo it (hidden(index) is told of those).
  template <class Fn, class Hidden = void (*)(int)>
  void ForEachVisible(
      float above, std::vector<float>& alphas, Fn&& fn, Hidden&& hidden = [](int) {}) const {
    alphas.resize(nodes.size());
    for (int i = 0; i < static_cast<int>(nodes.size());) {
      const Node& n = nodes[i];
      const GroupEffect e = EffectOf(n);
      const float a = e.alpha * (e.ignoreParents ? 1.0f : (n.parent < 0 ? above : alphas[n.parent]));
      alphas[i] = a;
      if (a <= 0 && !n.groupsBelow) {
        hidden(i);
        i = n.end;
        continue;
      }
      fn(i, a);
      ++i;
    }
  }

 private:
  void Add(Transform* t, int parent);
  std::uint64_t structure_ = ~std::uint64_t{0};
  std::uint32_t subtree_ = 0;
  const Transform* root_ = nullptr;
};

}  // namespace eng
