"""The perk screen (templates/ui/perk_screen): the perks as a grid of badges generated from the
perk manager's list, the selected perk's name, description, reason and price, and the purchase
button; the close button in levels. The perk menu scene (scenes/PerkMenu) shows the same
screen with a hand-laid tree instead of the grid: towers on the left, abilities in the middle,
the economy and life on the right, each perk below the one it requires, joined by connectors
("Connector" and "ConnectorBase" children, shown once the perk is bought).
Child names the code looks up: an item's "Image" (the perk's icon) and "Highlight" (bought);
a cost item's "Image" and "Text".
"""

import perks
import screens
from interface import GOLD_TEXT, MUTED, PANEL, WIRED, icon, image, label, overlay, rect, ui
from lib import instance, node

T = "templates/ui/"
PERK_SCREEN = T + "perk_screen"
SCENE = "scenes/PerkMenu"

ITEM = 76
GRID_COLS = 6


def item(name, id=None, pos=(0, 0), pid=None, links=()):
    """One perk badge: a button with the perk's icon; "Highlight" lights it once bought."""
    kids = [ui("Image", rect((64, 64)), image([1, 1, 1, 1])),
            overlay("Hovered", [1, 1, 1, 0.15]),
            ui("Highlight", rect((ITEM, ITEM)), image([1, 0.85, 0.3, 0.35]), active=False),
            ui("Disabled", rect((ITEM, ITEM)), image([0, 0, 0, 0.55]), active=False)]
    kids += links
    return ui(name, rect((ITEM, ITEM), pos=pos), image([0.12, 0.14, 0.2, 0.95], raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, id=id, children=kids)


def details(y=-150):
    """Name, description, reason, price and the purchase button under the perks."""
    cost = ui("Cost", rect((110, 40), pos=(120, y - 70)), id="perkCost0", children=[
        ui("Image", rect((32, 32), pos=(-30, 0)), image([1, 1, 1, 1], icon("perk"))),
        label("Text", "0", rect((60, 32), pos=(20, 0)), size=24, bold=True, align="MiddleLeft")])
    return [label("Name", "", rect((520, 36), pos=(0, y)), size=28, color=GOLD_TEXT, bold=True, id="perkName"),
            label("Desp", "", rect((560, 56), pos=(0, y - 40)), size=20, id="perkDesp"),
            label("Unavailable", "", rect((400, 30), pos=(-80, y - 76)), size=18, color=[1, 0.45, 0.4, 1],
                  id="perkWhy"),
            cost,
            screens.button("ButtonPurchase", "Buy", (150, 48), pos=(220, y - 74), id="perkBuy"),
            label("Count", "Purchased Perk: 0", rect((240, 28), pos=(-150, y - 110)), size=18, color=MUTED,
                  align="MiddleLeft", id="perkCount")]


def points(pos):
    """The perk points the player has, across from the Map button: a refusal to buy then
    explains itself."""
    return ui("Points", rect((140, 44), pos=pos), image([0.12, 0.14, 0.2, 0.95]), children=[
        ui("Image", rect((30, 30), pos=(-40, 0)), image([1, 1, 1, 1], icon("perk"))),
        label("Text", "0", rect((80, 36), pos=(20, 0)), size=26, bold=True, align="MiddleLeft", id="perkPoints")])


def fields(custom, items, extra=None):
    f = {"type": "UIPerkScreen", "customLayout": custom, "itemList": items, "selectHighlightT": "#perkSelect",
         "lbPerkCount": "#perkCount", "lbPerkName": "#perkName", "lbPerkDesp": "#perkDesp",
         "lbPerkUnavailable": "#perkWhy", "costItemList": ["#perkCost0"], "buttonPurchase": "#perkBuy"}
    f.update(extra or {})
    return f


def select_marker():
    """A glow behind the selected item. The screen places it at the item's position plus
    (-35, 35), so its pivot sits that far up and left of its centre; it shares the items'
    parent so their positions are its own."""
    size = ITEM + 14
    return ui("Selected", rect((size, size), pivot=(round(0.5 - 35 / size, 4), round(0.5 + 35 / size, 4))),
              image([1, 0.85, 0.3, 0.9]), id="perkSelect")


def perk_screen_template():
    """The level's perk screen: a pausing window over the level, closed by its button or Back."""
    rows = (len(perks.catalogue()) + GRID_COLS - 1) // GRID_COLS
    # The grid sits at the window's centre, so its items' positions are the marker's too.
    grid = ui("Perks", rect((GRID_COLS * (ITEM + 10), rows * (ITEM + 10))),
              {"type": "GridLayoutGroup", "cellSize": [ITEM, ITEM], "spacing": [10, 10],
               "constraint": "FixedColumnCount", "constraintCount": GRID_COLS}, id="perkList",
              children=[item("Item0", id="perkItem0")])
    kids = [label("Title", "Perks", rect((400, 44), pos=(0, 270)), size=34, color=GOLD_TEXT, bold=True),
            select_marker(), grid] + details(-240)
    kids.append(screens.button("ButtonClose", "Close", (150, 48), pos=(-220, -314), id="perkClose"))
    comps = [fields(False, [{"rootObj": "#perkItem0"}], {"buttonClose": "#perkClose", "perkListParent": "#perkList"})]
    return screens.window("PerkScreen", (680, 700), kids, comps if WIRED else [])


# The perk menu's tree ---------------------------------------------------------------------------

COLUMNS = {"tower": -270, "ability": 0, "economy": 270}
KIND = {"NewTower": "tower", "ModifyTower": "tower", "UnlockTowerUpgrade": "tower", "NewAbility": "ability",
        "ModifyAbility": "ability", "ModifyEffect": "ability", "AbilityRscCap": "ability",
        "AbilityRscRegen": "ability", "AbilityRscGainWaveCleared": "ability"}


def tree_positions():
    """Each perk's place: its column by what it changes, one row below the perk it requires
    (or at the top), side by side where several share a row."""
    cat = perks.catalogue()
    by_id = {p["prefabID"]: p for p in cat}
    depth = {}

    def d(p):
        if p["prefabID"] not in depth:
            reqs = [by_id[r] for r in p.get("prereq", []) if r in by_id]
            depth[p["prefabID"]] = 1 + max((d(r) for r in reqs), default=-1)
        return depth[p["prefabID"]]
    slots = {}
    pos = {}
    for p in cat:
        col = KIND.get(p["type"], "economy")
        row = d(p)
        key = (col, row)
        slots.setdefault(key, []).append(p["prefabID"])
    # Per column, row after row; a row of more than three wraps onto further lines.
    for col in COLUMNS:
        line0 = 0
        for row in sorted(r for c, r in slots if c == col):
            ids = slots[(col, row)]
            for k, pid in enumerate(ids):
                line, at = divmod(k, 3)
                pos[pid] = (COLUMNS[col] + (at - 1) * 82, 210 - (line0 + line) * 84)
            line0 += (len(ids) + 2) // 3
    return pos


def connector(name, frm, to):
    """A thin bar from the item's centre to the item it requires, in the item's space."""
    import math
    dx, dy = to[0] - frm[0], to[1] - frm[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    mid = (dx / 2, dy / 2)
    bar = ui(name, rect((round(length, 2), 6 if name == "Connector" else 3), pos=(round(mid[0], 2), round(mid[1], 2))),
             image([1, 0.84, 0.35, 0.9] if name == "Connector" else [0.5, 0.5, 0.55, 0.7]))
    bar["rotation"] = [0, 0, round(angle, 3)]
    return bar


def perk_menu_scene():
    pos = tree_positions()
    cat = perks.catalogue()
    items, links = [], []
    for p in cat:
        pid = p["prefabID"]
        here = pos[pid]
        kids = []
        req = [r for r in p.get("prereq", []) if r in pos]
        if req:
            kids = [connector("Connector", here, pos[req[0]]), connector("ConnectorBase", here, pos[req[0]])]
        items.append(item("Perk%d" % pid, id="perk%d" % pid, pos=here, links=kids))
        links.append({"rootObj": "#perk%d" % pid, "linkedPerkPID": pid})
    tree = ui("Tree", rect((760, 560), pos=(0, 20)), children=[select_marker()] + items)
    # Below the Map button's row, which they overlapped at 300.
    heads = [label("Head" + k, t, rect((200, 30), pos=(x, 285)), size=20, color=MUTED)
             for k, t, x in (("Tower", "Towers", -270), ("Ability", "Abilities", 0), ("Economy", "Economy", 270))]
    kids = [label("Title", "Perks", rect((400, 44), pos=(0, 330)), size=34, color=GOLD_TEXT, bold=True)] + heads + [
        tree] + details(-250) + [screens.button("ButtonMap", "Map", (130, 48), pos=(-330, 330), id="perkMenuBack"),
                                 points(pos=(320, 330))]
    comps = [fields(True, links, {"lbPerkRsc": "#perkPoints"})]
    panel = ui("PerkScreen", rect(fill=True), image([0.05, 0.07, 0.1, 1]), {"type": "CanvasGroup"},
               *(comps if WIRED else []), children=[ui("Window", rect((820, 720)), image(PANEL), children=kids)])
    objs = [node("PerkManager", components=[{"type": "PerkManager", "inGameScene": False, "carryOver": True,
                                              "rsc": 5}]),
            node("AudioManager", components=[{"type": "AudioManager", "perkPurchased": "sounds/perk",
                                              "invalidAction": "sounds/error"}]),
            node("UIControl", components=[{"type": "UIControl", "isGameScene": False}]),
            # Back to the level map (not the title screen): the button, the Back key, or R.
            node("LeaveMenu", components=[{"type": "Example_PerkMenu_LoadScene", "sceneToLoad": "Map",
                                           "backButton": "#perkMenuBack", "openMap": True}]),
            node("Camera", components=[{"type": "Camera", "backgroundColor": [0.05, 0.07, 0.1]}]),
            node("EventSystem", components=[{"type": "EventSystem"}]),
            node("Canvas", components=[{"type": "Canvas", "sortingOrder": 10}],
                 children=[panel, instance(screens.NOTICES, name="Notices")])]
    return {"name": "PerkMenu", "objects": objs}


def write(w):
    w.put(PERK_SCREEN + ".json", perk_screen_template())
    w.put(SCENE + ".json", perk_menu_scene())
