"""The level interface as shared templates (assets/templates/ui/): the HUD bar with its spawn,
fast-forward, pause and perk buttons, the build menu and its button, the tooltips, the range
ring and the build-spot marker. The panel components find their parts by child name ("Image",
"Text", "Highlight", ...), so those names are a contract with the game's interface code; the
other names are for people reading the files.

Canvas units: the canvas is 1366 wide at any screen size (its height follows the aspect, 768
at 16:9). Containers that host world-following items (the ring build menu, overlays) fill the
screen with their pivot at the bottom-left, because the code writes screen positions times
the interface scale as local positions.
"""

from lib import instance, mat, node

# The panel components of the interface code (game/ui); off, the templates hold the widgets
# alone, for trying a layout without the code.
WIRED = True

T = "templates/ui/"
LEVEL_UI = T + "level_ui"
HUD = T + "hud"
BUILD_MENU = T + "build_menu"
BUILD_BUTTON = T + "build_button"
TOOLTIP = T + "tooltip"
ABILITY_BAR = T + "ability_bar"
ABILITY_BUTTON = T + "ability_button"
TOWER_TOOLTIP = T + "tower_tooltip"  # written by panel.py
TOWER_PANEL = T + "tower_panel"  # written by panel.py
RANGE_RING = T + "range_ring"
NODE_MARKER = T + "node_marker"
EVENT_SYSTEM = T + "event_system"

# Palette.
PANEL = [0.07, 0.09, 0.13, 0.82]
PANEL_EDGE = [0.95, 0.78, 0.35, 0.9]
BUTTON = [0.16, 0.2, 0.28, 0.95]
TEXT = [0.96, 0.95, 0.9, 1]
GOLD_TEXT = [1, 0.84, 0.35, 1]
MUTED = [0.72, 0.74, 0.78, 1]

# Icons are drawn at build time by tools/icons ("textures/icons/<name>").
ICON_TEX = "builtin:circle"


def icon(name):
    return "textures/icons/" + name


def sprite(texture=ICON_TEX):
    return {"texture": texture}


def rect(size=None, pos=(0, 0), anchor=None, anchor_max=None, pivot=None, fill=False, inset=0):
    """A RectTransform: fixed size at an anchor point, or (fill) stretched over the parent
    less `inset` on every side."""
    r = {"type": "RectTransform"}
    if fill:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]})
    else:
        a = list(anchor) if anchor else [0.5, 0.5]
        r.update({"anchorMin": a, "anchorMax": list(anchor_max) if anchor_max else a})
        if size is not None:
            r["sizeDelta"] = list(size)
    if pivot is not None:
        r["pivot"] = list(pivot)
    if pos != (0, 0):
        r["anchoredPosition"] = list(pos)
    return r


def image(color, texture=None, raycast=False, **more):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if texture:
        c["sprite"] = sprite(texture)
    c.update(more)
    return c


def text(s, size=22, color=TEXT, align="MiddleCenter", bold=False, **more):
    c = {"type": "Text", "text": s, "fontSize": size, "color": list(color), "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(more)
    return c


def ui(name, rect_c, *components, children=None, id=None, active=None):
    return node(name, components=[rect_c, *components], children=children, id=id, active=active)


def label(name, s, rect_c, size=22, color=TEXT, align="MiddleCenter", bold=False, id=None, active=None, **more):
    return ui(name, rect_c, text(s, size, color, align, bold, **more), id=id, active=active)


def overlay(name, color, active=False, texture=None, inset=0):
    """A full-size child shown by code (hover, highlight, disabled)."""
    return ui(name, rect(fill=True, inset=inset), image(color, texture), active=active)


# Pieces -----------------------------------------------------------------------------------------

# The top bar's plates: kept low so that the build ring on level2's upper terraces (its top
# buttons reach 48 units below the top edge) stays clear of them.
BAR_H = 40
BAR_TOP = 6


def hud_item(name, icon_name, value, width=120, id=None):
    """A UIObject on its own dark plate: "Image" (the icon, set by code for currencies) and
    "Text" (the value)."""
    return ui(name, rect((width, BAR_H)), image(PANEL), id=id, children=[
        ui("Image", rect((32, 32), pos=(20, 0), anchor=(0, 0.5)), image([1, 1, 1, 1], icon(icon_name))),
        label("Text", value, rect((width - 44, BAR_H - 4), pos=(-6, 0), anchor=(1, 0.5), pivot=(1, 0.5)),
              size=22, align="MiddleLeft", bold=True)])


def spacer(name, id=None):
    """The gap after a section; hidden with it so that the sections close up."""
    return ui(name, rect((8, BAR_H)), id=id)


def hud_button(name, caption, width=56, id=None, icon_sprite=None, rect_c=None, height=48):
    """A UIButton: the button and its opacity group on the root, "Text" the caption (right of
    the icon when there is one), "Hovered" shown while the pointer is over it."""
    kids = []
    align = "MiddleCenter"
    if icon_sprite:
        kids.append(ui("Image", rect((32, 32), pos=(20, 0), anchor=(0, 0.5)), image([1, 1, 1, 1], icon_sprite)))
        align = "MiddleRight"
        caption += "  "
    kids += [label("Text", caption, rect(fill=True), size=24, bold=True, align=align),
             overlay("Hovered", [1, 1, 1, 0.12]),
             overlay("Highlight", [1, 0.85, 0.3, 0.25])]
    return ui(name, rect_c or rect((width, height)), image(BUTTON, raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, children=kids, id=id)


def bar(name, fill_color, size, id=None, fill_id=None, interactable=False, value=1.0, bg=(0, 0, 0, 0.55),
        rect_c=None):
    """A slider shown as a bar: "Background" and "Fill Area"/"Fill" (the fill rectangle)."""
    fid = fill_id or (id + "Fill" if id else None)
    return ui(name, rect_c or rect(size), {"type": "Slider", "interactable": interactable, "value": value,
                                          "fillRect": "#" + fid},
              id=id, children=[
                  ui("Background", rect(fill=True), image(bg)),
                  ui("Fill Area", rect(fill=True, inset=2), children=[
                      ui("Fill", rect(fill=True), image(fill_color), id=fid)])])


def hud_template():
    """The bar along the top: wave, life, currency 0 (the others are cloned after it), ability
    energy and perk currency, each section followed by its spacer (hidden with it); the spawn
    button with its countdown bar at the bottom right, the next wave's creeps above it; fast
    forward, pause and perk at the right."""
    energy = ui("Energy", rect((200, BAR_H)), image(PANEL), {"type": "Slider", "interactable": False, "value": 1,
                                                             "fillRect": "#energyFill"}, id="energy", children=[
        ui("Image", rect((32, 32), pos=(20, 0), anchor=(0, 0.5)), image([1, 1, 1, 1], icon("energy")),
           id="energyIcon"),
        label("Text", "100/100", rect((146, 22), pos=(-8, 6), anchor=(1, 0.5), pivot=(1, 0.5)), size=18,
              align="MiddleLeft", bold=True, id="energyLabel"),
        ui("Background", rect((146, 8), pos=(-8, -11), anchor=(1, 0.5), pivot=(1, 0.5)), image([0, 0, 0, 0.6]),
           children=[ui("Fill", rect(fill=True, inset=1), image([0.4, 0.72, 1, 1]), id="energyFill")])])
    bar_row = ui("Bar", rect((1000, BAR_H), pos=(10, -BAR_TOP), anchor=(0, 1), pivot=(0, 1)),
                 {"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": "MiddleLeft"},
                 children=[
                     hud_item("Wave", "wave", "1 / 8", 130, id="wave"), spacer("SpaceWave", "spaceWave"),
                     hud_item("Life", "life", "20 / 20", 150, id="life"),
                     spacer("SpaceLife", "spaceLife"),
                     hud_item("Rsc", "gold", "200", 120, id="rsc0"), spacer("SpaceRsc", "spaceRsc"),
                     energy, spacer("SpaceAbility", "spaceAbility"),
                     hud_item("Perk", "perk", "3", 100, id="perk")])
    # Bottom right, clear of the build row in the middle.
    spawn = ui("Spawn", rect((230, 68), pos=(-12, 12), anchor=(1, 0), pivot=(1, 0)), children=[
        hud_button("ButtonSpawn", "Spawn", id="spawnButton", rect_c=rect((230, 52), anchor=(0.5, 1), pivot=(0.5, 1))),
        bar("SpawnTimer", [1, 0.8, 0.3, 1], None, id="spawnTimer",
            rect_c=rect((230, 10), anchor=(0.5, 0), pivot=(0.5, 0)), value=0.6)])
    # Above the spawn button: the next wave's creeps, one plate per kind (icon and count).
    next_wave = ui("NextWave", rect((320, 36), pos=(-12, 86), anchor=(1, 0), pivot=(1, 0)),
                   {"type": "HorizontalLayoutGroup", "spacing": 6, "childAlignment": "MiddleRight"}, id="nextWave",
                   children=[
                       label("Caption", "Next", rect((56, 36)), size=18, bold=True, align="MiddleRight"),
                       ui("Item", rect((80, 36)), image(PANEL), id="nextWaveItem", children=[
                           ui("Image", rect((32, 32), pos=(20, 0), anchor=(0, 0.5)), image([1, 1, 1, 1], ICON_TEX)),
                           label("Text", "x1", rect((40, 32), pos=(-4, 0), anchor=(1, 0.5), pivot=(1, 0.5)), size=18,
                                 align="MiddleLeft", bold=True, horizontalOverflow="Overflow")])])
    right = ui("Buttons", rect((260, BAR_H), pos=(-10, -BAR_TOP), anchor=(1, 1), pivot=(1, 1)),
               {"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleRight"}, children=[
                   hud_button("ButtonPerk", "Perks", 112, id="perkButton", icon_sprite=icon("perk"), height=BAR_H),
                   hud_button("ButtonFF", ">", 56, id="ffButton", height=BAR_H),
                   hud_button("ButtonPause", "II", 56, id="pauseButton", height=BAR_H)])
    hud = ui("HUD", rect(fill=True), children=[bar_row, spawn, next_wave, right])
    if WIRED:
        # The perk, fast-forward and pause buttons belong to UIHUDButton alone: two components
        # on one button would both answer a press.
        hud["components"] += [
            {"type": "UIHUD", "waveItem": "#wave", "spaceObjWave": "#spaceWave", "lifeItem": "#life",
             "spaceObjLife": "#spaceLife", "rscItemList": ["#rsc0"], "spaceObjRsc": "#spaceRsc",
             "sliderAbilityRsc": "#energy", "lbAbilityRsc": "#energyLabel", "imgAbilityRsc": "#energyIcon",
             "spaceObjAbility": "#spaceAbility", "perkRscItem": "#perk"},
            {"type": "UIHUDButton", "buttonSpawn": "#spawnButton", "sliderSpawnTimer": "#spawnTimer",
             "buttonPerk": "#perkButton", "buttonFF": "#ffButton", "buttonPause": "#pauseButton"},
            {"type": "UINextWave", "row": "#nextWave", "item": "#nextWaveItem"}]
    return hud


def build_button_template():
    """One tower button of the build menu (the menu clones it as "Button0", "Button1", ...):
    "Image" the tower icon, "Text" its cost, "Highlight" the first-tap mark in touch mode,
    "Hovered"/"Disabled" states, and the tutorial's hidden "TrainingArrow"/"TrainingText"."""
    return ui("BuildButton", rect((66, 66)), image(BUTTON, ICON_TEX, raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, children=[
                  ui("Image", rect((46, 46), pos=(0, 5)), image([1, 1, 1, 1], ICON_TEX)),
                  ui("CostBack", rect((58, 20), pos=(0, 2), anchor=(0.5, 0), pivot=(0.5, 0)), image([0, 0, 0, 0.6])),
                  label("Text", "0", rect((58, 20), pos=(0, 2), anchor=(0.5, 0), pivot=(0.5, 0)), size=16,
                        color=GOLD_TEXT, bold=True),
                  overlay("Hovered", [1, 1, 1, 0.18], texture=ICON_TEX),
                  overlay("Disabled", [0.1, 0.1, 0.1, 0.6], texture=ICON_TEX),
                  overlay("Highlight", [1, 0.8, 0.25, 0.45], texture=ICON_TEX, inset=-4),
                  ui("TrainingArrow", rect((40, 40), pos=(0, 56)), image([1, 0.65, 0, 1], icon("hint_arrow")),
                     active=False),
                  # Left of the arrow: the tower tooltip opens above the button.
                  label("TrainingText", "", rect((220, 30), pos=(-140, 56)), size=20, color=[1, 1, 1, 1], bold=True,
                        align="MiddleRight",
                        active=False)])


def build_menu_template():
    """The build menu: a row along the bottom of the screen, or a ring round the chosen spot.
    The code places the buttons either way (the row beside or under the ability bar, wrapped
    when long; the ring at screen positions), hence the full-screen rectangle with its pivot at
    the bottom-left; the layout group only serves without the code. Invisible until shown."""
    menu = ui("BuildMenu", rect(fill=True, pivot=(0, 0)),
              {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "LowerCenter",
               "padding": {"bottom": 24}},
              {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
              children=[instance(BUILD_BUTTON, name="ButtonTemplate", id="buildTemplate")], id="buildMenu")
    if WIRED:
        menu["components"].append({"type": "UIBuildButton", "buttonLayoutGroup": "#buildMenu",
                                   "buildButtons": ["#buildTemplate"]})
    return menu


def ability_button_template():
    """One ability button of the ability bar (cloned as "Button0", "Button1", ...): the first
    child is its cooldown bar, "Image" the icon, "Text" the uses left ("2/3"), "ImageAlt" the
    "used" overlay while it cools down or once used up, "Highlight" armed or first-tapped, and
    the tutorial's hidden "TrainingArrow"."""
    return ui("AbilityButton", rect((70, 70)), image(BUTTON, ICON_TEX, raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, children=[
                  bar("Cooldown", [0.4, 0.72, 1, 1], None, id="cooldown",
                      rect_c=rect((62, 6), pos=(0, 3), anchor=(0.5, 0), pivot=(0.5, 0))),
                  ui("Image", rect((48, 48), pos=(0, 5)), image([1, 1, 1, 1], ICON_TEX)),
                  label("Text", "", rect((64, 24), pos=(0, -1), anchor=(0.5, 1), pivot=(0.5, 1)), size=16,
                        color=GOLD_TEXT, bold=True),
                  overlay("ImageAlt", [0.05, 0.05, 0.1, 0.55], texture=ICON_TEX),
                  overlay("Hovered", [1, 1, 1, 0.18], texture=ICON_TEX),
                  overlay("Highlight", [1, 0.8, 0.25, 0.45], texture=ICON_TEX, inset=-4),
                  ui("TrainingArrow", rect((40, 40), pos=(0, 60)), image([1, 0.65, 0, 1], icon("hint_arrow")),
                     active=False)])


def ability_bar_template():
    """The ability bar at the bottom left: ability buttons made from the template, and the
    clear-selection button above them (shown while an ability waits for its target). The code
    lays both out beside or above the build row (UIPlacement::ArrangeBottomBars), wrapping into
    rows when there are many. Hides itself in a level without an ability manager."""
    row = ui("Row", rect(fill=True, pivot=(0, 0)),
             children=[instance(ABILITY_BUTTON, name="AbilityTemplate", id="abilityTemplate")])
    clear = hud_button("ButtonClearSelect", "X", 48, id="clearSelect",
                       rect_c=rect((48, 40), pos=(16, 96), anchor=(0, 0), pivot=(0, 0)))
    # Full screen: a panel is placed at anchored position (0, 0) when it is made.
    return ui("AbilityBar", rect(fill=True, pivot=(0, 0)), {"type": "CanvasGroup", "alpha": 0},
              {"type": "UIAbilityButton", "abilityButtons": ["#abilityTemplate"], "buttonClearSelect": "#clearSelect"},
              children=[row, clear])


def tooltip_template():
    """The ability tooltip: name and description; the box grows with the text (at least
    minHeight). Hidden by opacity only."""
    return ui("Tooltip", rect((320, 120), pivot=(0, 0)), image(PANEL),
              {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
              {"type": "UITooltip", "labelName": "#tipName", "labelDesp": "#tipDesp", "minHeight": 120},
              children=[
                  ui("Edge", rect((320, 3), anchor=(0.5, 1), pivot=(0.5, 1), anchor_max=(0.5, 1)), image(PANEL_EDGE)),
                  label("Name", "Ability", rect((296, 30), pos=(12, -8), anchor=(0, 1), pivot=(0, 1)), size=24,
                        color=GOLD_TEXT, align="UpperLeft", bold=True, id="tipName"),
                  label("Desp", "", rect((296, 70), pos=(12, -42), anchor=(0, 1), pivot=(0, 1)), size=18,
                        align="UpperLeft", id="tipDesp")])


def level_ui_template():
    """The whole in-level interface on one canvas, drawn in this order: HUD, build menu, ability
    bar, tower panel, tooltips, then the screens and modals (screens.py), notices on top."""
    import screens  # it builds on this module's pieces
    return node("LevelUI", components=[{"type": "Canvas", "sortingOrder": 10}], children=[
        instance(HUD, name="HUD"), instance(BUILD_MENU, name="BuildMenu"), instance(ABILITY_BAR, name="AbilityBar"),
        instance(TOWER_PANEL, name="TowerPanel"),
        instance(TOWER_TOOLTIP, name="TowerTooltip"), instance(TOOLTIP, name="Tooltip")] + screens.level_screens())


def range_ring_template():
    """The attack range on the ground: a band from half the range to the range (its width is
    set by code)."""
    return node("RangeIndicator", components=[
        {"type": "LineRenderer", "startColor": [1, 0.93, 0.6, 0.35], "endColor": [1, 0.93, 0.6, 0.35],
         "castShadows": False, "receiveShadows": False,
         "material": {"name": "RangeRing", "lit": False, "blend": "Transparent"}},
        {"type": "RangeIndicator", "maxSegmentCount": 50}])


def node_marker_template():
    """The selected build spot: a 1 x 1 quad facing its local -z, laid flat and scaled to the
    grid by code exactly like a platform, so it is authored unrotated."""
    return node("NodeMarker", components=[
        {"type": "MeshRenderer", "mesh": "Quad", "castShadows": False, "receiveShadows": False,
         "material": mat("NodeMarker", (0.55, 1, 0.6, 0.5), lit=False, blend="Transparent", texture="builtin:circle")}],
        children=[node("Frame", pos=(0, 0, -0.01), scale=(0.96, 0.96, 1), components=[
            {"type": "MeshRenderer", "mesh": "Quad", "castShadows": False, "receiveShadows": False,
             "material": mat("NodeMarkerGlow", (0.6, 1, 0.65, 0.6), lit=False, blend="Additive",
                             texture="builtin:particle")}])])


def event_system_template():
    return node("EventSystem", components=[{"type": "EventSystem"}])


def templates():
    return {HUD: hud_template(), BUILD_BUTTON: build_button_template(), BUILD_MENU: build_menu_template(),
            TOOLTIP: tooltip_template(), ABILITY_BUTTON: ability_button_template(),
            ABILITY_BAR: ability_bar_template(), LEVEL_UI: level_ui_template(),
            RANGE_RING: range_ring_template(), NODE_MARKER: node_marker_template(),
            EVENT_SYSTEM: event_system_template()}


def input_control(**fields):
    """The level's input controller with its build and targeting modes (empty without the
    interface code)."""
    if not WIRED:
        return []
    c = {"type": "UIControl", "isGameScene": True}
    c.update(fields)
    return [node("UIControl", components=[c])]


def level_interface(overrides=None):
    """What a level scene adds for its interface; overrides go to the canvas instance."""
    ring = instance(RANGE_RING, id="rangeRing")
    marker = instance(NODE_MARKER, id="nodeMarker")
    objs = [instance(EVENT_SYSTEM), ring, marker]
    if WIRED:
        # The selection shows both and hides the marker at its start.
        objs.append(node("SelectControl", components=[
            {"type": "SelectControl", "rIndicator": "#rangeRing", "nIndicator": "#nodeMarker"}]))
    else:
        marker["active"] = False
    return objs + [instance(LEVEL_UI, overrides=overrides)]


def write(w):
    for rel, t in templates().items():
        w.put(rel + ".json", t)
