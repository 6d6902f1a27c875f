/*
 * Keeps interface boxes clear of each other and on the screen. The arithmetic works on plain rects
 * with y pointing up and moves nothing: Beside returns a bottom-left corner, Nudge a shift, and
 * Rows and Bottom the centres of buttons. ArrangeBottomBars is the one place that writes
 * positions; it measures the HUD, converts to the bars' parent units, asks Bottom for the layout
 * and places each button. Obstacles are gathered as world rects of the images now shown.
 */
#include "game/ui/ui_placement.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_next_wave.h"

namespace vorn {

namespace {

bool Inside(const eng::Rect& box, const eng::Rect& bounds) {
  // Lets a box that was clamped flush to an edge count as inside in spite of float rounding.
  constexpr float kSlack = 0.01f;
  return box.x >= bounds.x - kSlack && box.y >= bounds.y - kSlack &&
         box.x + box.width <= bounds.x + bounds.width + kSlack &&
         box.y + box.height <= bounds.y + bounds.height + kSlack;
}

// v moved so that [v, v + len] lies in [lo, hi] (at lo when it cannot).
float ClampSpan(float v, float len, float lo, float hi) {
  // The lower bound is applied last and so wins. In [0, 100], a span at 90 of length 20 moves to
  // 80, and one of length 120 goes to 0.
  return std::max(lo, std::min(v, hi - len));
}

// Shown unless an opacity group on the way up has faded it out.
bool Visible(const eng::GameObject* go) {
  // Each group is tested alone, starting with the object itself; opacities are not multiplied, so
  // a nearly faded item still counts as shown.
  for (const eng::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* cg = t->gameObject()->GetComponent<eng::CanvasGroup>(); cg && cg->alpha <= 0)
      return false;
  return true;
}

}  // namespace

float UIPlacement::OverlapArea(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both extents must be positive: for boxes apart on both axes the product of two negatives would
  // look like an overlap. Boxes that merely touch give 0, so Overlap is false for them.
  return w > 0 && h > 0 ? w * h : 0;
}

bool UIPlacement::Overlap(const eng::Rect& a, const eng::Rect& b) {
  return OverlapArea(a, b) > 0;
}

// An empty rect is not neutral here: a default one at the origin stretches the result to (0, 0).
eng::Rect UIPlacement::Union(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

eng::Rect UIPlacement::WorldRect(eng::RectTransform* r) {
  if (!r) return {};
  const auto c = r->GetWorldCorners();
  // Taking the minimum and maximum of two opposite corners keeps width and height positive for a
  // mirrored item.
  const float x0 = std::min(c[0].x, c[2].x), y0 = std::min(c[0].y, c[2].y);
  return eng::Rect{x0, y0, std::max(c[0].x, c[2].x) - x0, std::max(c[0].y, c[2].y) - y0};
}

// An empty rect means there is no canvas; ArrangeBottomBars tests the width for that.
eng::Rect UIPlacement::ScreenRect(const eng::GameObject* onCanvas) {
  eng::Canvas* canvas = onCanvas ? eng::Canvas::RootCanvasOf(onCanvas) : nullptr;
  return canvas ? WorldRect(eng::RectTransform::Of(canvas->gameObject())) : eng::Rect{};
}

// Tries the two sides, then below, then above, and takes the first place that is on the screen and
// covers nothing. Failing that, the one with the smallest covered area wins, the earlier on a tie.
// For a 200 by 100 panel beside {100, 100, 50, 50} with gap 10 in bounds of 1000 by 600, the right
// side is tried first and gives (160, 75).
eng::Vec2 UIPlacement::Beside(eng::Vec2 size, const eng::Rect& around, std::span<const eng::Rect> avoid,
                              const eng::Rect& bounds, float gap) {
  const eng::Vec2 c = around.center();
  // The panel is centred on the thing and slid into bounds along this axis beforehand, so a side
  // place can only stick out horizontally, and one above or below only vertically, if the panel
  // fits at all.
  const float y = ClampSpan(c.y - size.y / 2, size.y, bounds.y, bounds.y + bounds.height);
  const float x = ClampSpan(c.x - size.x / 2, size.x, bounds.x, bounds.x + bounds.width);
  const eng::Vec2 right(around.x + around.width + gap, y), left(around.x - gap - size.x, y);
  // The side facing the middle of the bounds has more room and goes first.
  const bool rightFirst = c.x < bounds.center().x;
  const eng::Vec2 sides[] = {rightFirst ? right : left, rightFirst ? left : right,
                             eng::Vec2(x, around.y - gap - size.y),
                             eng::Vec2(x, around.y + around.height + gap)};
  eng::Vec2 best = sides[0];
  // Negative means that no place has been measured yet.
  float bestCover = -1;
  for (const eng::Vec2& at : sides) {
    const eng::Rect box{at.x, at.y, size.x, size.y};
    float cover = OverlapArea(box, around);
    for (const eng::Rect& a : avoid) cover += OverlapArea(box, a);
    const bool inside = Inside(box, bounds);
    // Off the screen counts as covering what is cut off.
    if (!inside) cover += size.x * size.y - OverlapArea(box, bounds);
    if (cover <= 0 && inside) return at;
    if (bestCover < 0 || cover < bestCover) {
      best = at;
      bestCover = cover;
    }
  }
  // The best place may still stick out. Staying on the screen comes first, even if pulling the
  // panel in covers `around`.
  return eng::Vec2(ClampSpan(best.x, size.x, bounds.x, bounds.x + bounds.width),
                   ClampSpan(best.y, size.y, bounds.y, bounds.y + bounds.height));
}

// Returns the shift that brings the box into bounds and then off the obstacles, moving only
// vertically for the latter: down from those centred above the middle, up from the others.
eng::Vec2 UIPlacement::Nudge(const eng::Rect& box, std::span<const eng::Rect> avoid,
                             const eng::Rect& bounds) {
  eng::Vec2 shift(ClampSpan(box.x, box.width, bounds.x, bounds.x + bounds.width) - box.x,
                  ClampSpan(box.y, box.height, bounds.y, bounds.y + bounds.height) - box.y);
  const float middle = bounds.center().y;
  float down = 0, up = 0;
  for (const eng::Rect& a : avoid) {
    // Each obstacle is measured against the same position, without the pushes found so far, so
    // their order does not matter and the largest push each way is enough.
    const eng::Rect moved{box.x + shift.x, box.y + shift.y, box.width, box.height};
    if (!Overlap(moved, a)) continue;
    if (a.center().y > middle)
      down = std::max(down, moved.y + moved.height - a.y);
    else
      up = std::max(up, a.y + a.height - moved.y);
  }
  // Opposite pushes offset each other: 30 up and 10 down move the box 20 up. The clamp that
  // follows has the last word, so some overlap can remain in a crowded place.
  shift.y += up - down;
  shift.y = ClampSpan(box.y + shift.y, box.height, bounds.y, bounds.y + bounds.height) - box.y;
  return shift;
}

namespace {

int PerRow(float width, float gap, float left, float right) {
  // n buttons need n widths but only n - 1 gaps, hence the extra gap in the space: 424 units hold
  // (424 + 8) / 108 = 4 buttons of 100 with gap 8. At least 1, since Rows divides by the result;
  // width + gap must not be 0.
  return std::max(1, static_cast<int>((right - left + gap) / (width + gap)));
}

}  // namespace

// Gives button centres, filled from the left and from the bottom row up. A short last row is
// centred by itself: five buttons of 100 with gap 8 between 0 and 324 make a row of three, then
// two at x 108 and 216.
std::vector<eng::Vec2> UIPlacement::Rows(int count, eng::Vec2 size, float gap, float left, float right,
                                         float bottom, bool centred) {
  std::vector<eng::Vec2> out;
  const int perRow = PerRow(size.x, gap, left, right);
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow, col = i % perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    const float width = static_cast<float>(inRow) * (size.x + gap) - gap;
    const float x0 = centred ? 0.5f * (left + right - width) : left;
    out.emplace_back(x0 + static_cast<float>(col) * (size.x + gap) + 0.5f * size.x,
                     bottom + static_cast<float>(row) * (size.y + gap) + 0.5f * size.y);
  }
  return out;
}

float UIPlacement::RowsTop(int count, eng::Vec2 size, float gap, float left, float right, float bottom) {
  if (count <= 0) return bottom;
  // Rounds up to whole rows: five buttons at three per row give (5 + 2) / 3 = 2. The result is the
  // top edge of the last row, without a gap above it.
  const int rows = (count + PerRow(size.x, gap, left, right) - 1) / PerRow(size.x, gap, left, right);
  return bottom + static_cast<float>(rows) * (size.y + gap) - gap;
}

// Puts both bars on one line if they fit, else the abilities above the build rows. The choice goes
// by `builds`, all build buttons, not by `buildsShown`, so the bars do not jump as buttons come
// and go.
UIPlacement::BottomLayout UIPlacement::Bottom(int abilities, eng::Vec2 abilitySize, int builds,
                                              int buildsShown, eng::Vec2 buildSize, const eng::Rect& band,
                                              float gap) {
  BottomLayout out;
  const float left = band.x, right = band.x + band.width, bottom = band.y;
  // This width includes the gap after the last ability; buildWidth has no trailing gap.
  const float abilityWidth = abilities > 0 ? static_cast<float>(abilities) * (abilitySize.x + gap) : 0;
  const float buildWidth = static_cast<float>(builds) * (buildSize.x + gap) - gap;
  if (abilities <= 0 || builds <= 0 || abilityWidth + gap + buildWidth <= right - left) {
    // One line: the build row in the middle, moved right of the ability bar when it would
    // reach under it.
    out.ability = Rows(abilities, abilitySize, gap, left, right, bottom, false);
    out.abilityTop = RowsTop(abilities, abilitySize, gap, left, right, bottom);
    const float shownWidth = static_cast<float>(buildsShown) * (buildSize.x + gap) - gap;
    // The space is reserved for the full row and the shown buttons are centred in it. From 16 to
    // 816 with gap 8, three abilities of 60 take 204 and five builds of 80 take 432: the middle
    // would start at 200, the abilities push it to 228, and three shown buttons, 256 wide, start
    // at 316.
    const float from = std::max(left + abilityWidth + gap, 0.5f * (left + right - buildWidth));
    const float x0 = std::min(from + 0.5f * (buildWidth - shownWidth), right - shownWidth);
    out.build = Rows(buildsShown, buildSize, gap, x0, x0 + shownWidth, bottom, true);
    // With no abilities the build row may be wider than the band, so it is laid out again over the
    // full width, where it can wrap.
    if (abilities <= 0) out.build = Rows(buildsShown, buildSize, gap, left, right, bottom, true);
    return out;
  }
  out.build = Rows(buildsShown, buildSize, gap, left, right, bottom, true);
  // Leaves room for the rows of every build button, including those hidden now.
  const float above = RowsTop(builds, buildSize, gap, left, right, bottom) + gap;
  out.ability = Rows(abilities, abilitySize, gap, left, right, above, false);
  out.abilityTop = RowsTop(abilities, abilitySize, gap, left, right, above);
  return out;
}

namespace {

eng::Vec2 SizeOf(const std::vector<UIButton>& buttons) {
  // The first button with a rectangle stands for the whole bar, so a bar's buttons are expected to
  // share one size.
  for (const UIButton& b : buttons)
    if (b.rectT) return b.rectT->rect().size();
  return eng::Vec2(0, 0);
}

// Puts the button's middle at `centre`, measured from its parent's bottom-left corner, whatever
// its pivot: anchored to that corner, so that the parent's own layout keeps it there.
void PlaceMiddle(UIButton& b, eng::Vec2 centre) {
  eng::RectTransform* r = b.rectT.get();
  if (!r) return;
  // Read before the anchors change, because the size of a stretched item depends on them. With
  // both anchors on one point the size delta is the size itself.
  const eng::Vec2 size = r->rect().size(), pivot = r->pivot();
  r->SetAnchors(eng::Vec2(0, 0), eng::Vec2(0, 0));
  r->SetSizeDelta(size);
  // The anchored position is that of the pivot: for a centre at x 100 and a width of 80, a pivot
  // of 0 gives 60 and a pivot of 1 gives 140.
  r->SetAnchoredPosition(
      eng::Vec2(centre.x + (pivot.x - 0.5f) * size.x, centre.y + (pivot.y - 0.5f) * size.y));
}

}  // namespace

void UIPlacement::ArrangeBottomBars() {
  UIBuildButton* menu = UIBuildButton::instance.get();
  UIAbilityButton* bar = UIAbilityButton::instance.get();
  // In pie menu building the build buttons are not a row, so they are left alone.
  const bool row =
      menu && menu->buttonPrefab && !(UIControl::UsePointNBuildMode() && UIControl::UsePieMenuForBuild());
  const bool abilities = bar && bar->gameObject()->activeInHierarchy() && !bar->abilityButtons.empty();
  if (!row && !abilities) return;
  // Both bars' buttons sit under parents that fill the screen: positions are measured from
  // the screen's bottom-left corner in the parents' units.
  eng::Transform* parent = row ? menu->transform() : bar->abilityButtons[0].rootT->parent();
  if (!parent) return;
  const eng::Rect world = ScreenRect(parent->gameObject());
  const eng::Vec2 size = eng::RectTransform::Of(parent->gameObject())->rect().size();
  if (world.width <= 0 || size.x <= 0) return;
  // Turns world lengths into the parent's units: a parent 1920 units wide that covers 960 in the
  // world gives 2.
  const float k = size.x / world.width;
  constexpr float kMargin = 16, kGap = 8;
  float right = size.x - kMargin;
  // The spawn button and the next-wave row (even while hidden: it comes and goes) at the right.
  std::vector<eng::Rect> hud;
  if (UIHUD::instance) hud = ShownRects(std::vector<eng::GameObject*>{UIHUD::instance->gameObject()});
  for (UINextWave* next : eng::FindObjectsOfType<UINextWave>())
    if (next->row) hud.push_back(WorldRect(eng::RectTransform::Of(next->row.get())));
  // Boxes centred in the lower half move the band's right end to their left edge less the margin;
  // higher ones are ignored.
  for (const eng::Rect& w : hud)
    if (w.center().y < world.center().y) right = std::min(right, (w.x - world.x) * k - kMargin);
  const eng::Rect band{kMargin, kMargin, right - kMargin, size.y - kMargin};

  // Hidden buttons are left out, so the shown ones close up without holes. The pointers hold only
  // as long as buildButtons is not resized.
  std::vector<UIButton*> shown;
  if (row)
    for (UIButton& b : menu->buildButtons)
      if (b.rootObj && b.rootObj->activeSelf()) shown.push_back(&b);
  const int abilityCount = abilities ? static_cast<int>(bar->abilityButtons.size()) : 0;
  const BottomLayout l =
      Bottom(abilityCount, abilities ? SizeOf(bar->abilityButtons) : eng::Vec2(0, 0),
             row ? static_cast<int>(menu->buildButtons.size()) : 0, static_cast<int>(shown.size()),
             row ? SizeOf(menu->buildButtons) : eng::Vec2(0, 0), band, kGap);
  if (row) {
    // The layout group would otherwise set its own positions over the ones placed here.
    if (menu->buttonLayoutGroup) menu->buttonLayoutGroup->SetEnabled(false);
    for (std::size_t i = 0; i < shown.size() && i < l.build.size(); ++i) PlaceMiddle(*shown[i], l.build[i]);
  }
  if (abilities) {
    for (std::size_t i = 0; i < bar->abilityButtons.size() && i < l.ability.size(); ++i)
      PlaceMiddle(bar->abilityButtons[i], l.ability[i]);
    // The clear-selection button above the bar's left end.
    if (UIButton& clear = bar->buttonClearSelect; clear.rectT) {
      const eng::Vec2 c = clear.rectT->rect().size();
      PlaceMiddle(clear, eng::Vec2(band.x + 0.5f * c.x, l.abilityTop + kGap + 0.5f * c.y));
    }
  }
}

// One world rect for each enabled image under the active roots. An image's own colour is not
// looked at, so a fully transparent one still counts.
std::vector<eng::Rect> UIPlacement::ShownRects(std::span<eng::GameObject* const> roots) {
  std::vector<eng::Rect> out;
  for (eng::GameObject* root : roots)
    if (root && root->activeInHierarchy())
      for (eng::Image* img : root->GetComponentsInChildren<eng::Image>())
        if (img->enabled() && Visible(img->gameObject()))
          out.push_back(WorldRect(eng::RectTransform::Of(img->gameObject())));
  return out;
}

std::vector<eng::Rect> UIPlacement::HudRects() {
  std::vector<eng::GameObject*> roots;
  auto add = [&roots](eng::GameObject* go) {
    // An object reached in two ways is collected once, so its images are not counted double as
    // obstacles.
    if (go && std::find(roots.begin(), roots.end(), go) == roots.end()) roots.push_back(go);
  };
  if (UIHUD::instance) add(UIHUD::instance->gameObject());
  for (UIHUDButton* b : eng::FindObjectsOfType<UIHUDButton>()) add(b->gameObject());
  if (UIAbilityButton::instance) add(UIAbilityButton::instance->gameObject());
  return ShownRects(roots);
}

}  // namespace vorn
