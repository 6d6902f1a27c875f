"""The tower panel and the tower tooltip (assets/templates/ui/): the panel opens on the right
edge when a built tower is selected; the tooltip floats beside the build, upgrade and sell
buttons. Child names the code looks up: the upgrade button's "Image" (shown for a tower it
becomes), "ImageAlt" (shown for the next level), "Text" (cost) and "Highlight"; the sell
button's "Text" (refund) and "Highlight"; the priority button's "Text".

The stat lines carry colour tags written by the code, so their texts take rich text. The panel
clones its upgrade button twice beside the first, so the button row is a layout group sized
for three buttons, with the locked button after them (shown only when none is).
"""

from interface import (BUTTON, GOLD_TEXT, MUTED, PANEL, PANEL_EDGE, TEXT, TOWER_PANEL, TOWER_TOOLTIP, WIRED,
                       icon, image, label, overlay, rect, ui)
from lib import instance

UPGRADE_BUTTON = "templates/ui/upgrade_button"

BUTTON_SIZE = 62
PANEL_HEIGHT = 338
NEXT_LEVEL = [0.22, 0.42, 0.3, 1]  # the same tower, one level up
NEW_TOWER = [0.26, 0.3, 0.5, 1]  # a tower of another kind
SELL = [0.45, 0.2, 0.18, 1]
TIP = [0.05, 0.06, 0.09, 0.97]


def top_left(size, x, y):
    return rect(size, pos=(x, y), anchor=(0, 1), pivot=(0, 1))


def caption_plate(name, color, caption, active=True):
    """A coloured plate with a short word, over the upper part of a button."""
    return ui(name, rect((BUTTON_SIZE - 8, 32), pos=(0, -4), anchor=(0.5, 1), pivot=(0.5, 1)), image(color),
              active=active, children=[label("Caption", caption, rect(fill=True), size=15, bold=True)])


def cost_line(name_text="0"):
    """The gold icon and a number along the bottom of a button."""
    return [ui("Coin", rect((14, 14), pos=(4, 7), anchor=(0, 0), pivot=(0, 0)), image([1, 1, 1, 1], icon("gold"))),
            label("Text", name_text, rect((BUTTON_SIZE - 22, 20), pos=(-3, 4), anchor=(1, 0), pivot=(1, 0)), size=16,
                  color=GOLD_TEXT, bold=True, align="MiddleRight")]


def training_hint():
    """The tutorial's hidden "TrainingArrow" and "TrainingText", left of the button (the panel
    stands at the screen's right edge), the text on a dark plate that comes with the arrow."""
    # In the turned arrow's frame: (0, 139) is 139 to its left on screen.
    plate = ui("Plate", rect((230, 34), pos=(0, 139)), image([0.05, 0.06, 0.09, 0.85]))
    # The arrow icon points down; turned a quarter, it points at the button.
    arrow = ui("TrainingArrow", rect((40, 40), pos=(-BUTTON_SIZE / 2 - 20, 0)), image([1, 0.65, 0, 1], icon("hint_arrow")),
               active=False, children=[plate])
    arrow["rotation"] = [0, 0, 90]
    plate["rotation"] = [0, 0, -90]
    return [arrow,
            label("TrainingText", "Tap to upgrade", rect((220, 30), pos=(-BUTTON_SIZE / 2 - 40 - 139 + 20, 0)),
                  size=20, bold=True, align="MiddleRight", active=False)]


def upgrade_button_template():
    """One upgrade option: "Image" for another tower, "ImageAlt" for the next level (the code
    shows one of them), "Text" the cost in the first currency, "Highlight" the first tap, and
    the tutorial's hint."""
    return ui("UpgradeButton", rect((BUTTON_SIZE, BUTTON_SIZE)), image(BUTTON, raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, children=[
                  caption_plate("Image", NEW_TOWER, "NEW"),
                  caption_plate("ImageAlt", NEXT_LEVEL, "LVL +", active=False),
                  *cost_line(),
                  overlay("Hovered", [1, 1, 1, 0.12]),
                  overlay("Highlight", [1, 0.8, 0.25, 0.4], inset=-3), *training_hint()])


def stat(name, y, id):
    return label(name, "", top_left((270, 22), 14, y), size=18, align="MiddleLeft", id=id, supportRichText=True)


def tower_panel_template():
    """Name and description, three stat lines, the upgrade row with the sell button at its end,
    then the targeting priority and direction (turrets only)."""
    upgrades = ui("Upgrades", top_left((3 * BUTTON_SIZE + 2 * 8, BUTTON_SIZE), 14, -174),
                  {"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleLeft"}, children=[
                      instance(UPGRADE_BUTTON, name="UpgradeButton", id="upgradeButton"),
                      ui("ButtonLocked", rect((3 * BUTTON_SIZE + 2 * 8, BUTTON_SIZE)), image([0.12, 0.13, 0.17, 0.9]),
                         id="lockedButton", children=[
                             label("Text", "Fully upgraded", rect(fill=True), size=17, color=MUTED)])])
    sell = ui("ButtonSell", top_left((BUTTON_SIZE, BUTTON_SIZE), 300 - 14 - BUTTON_SIZE, -174),
              image(BUTTON, raycast=True), {"type": "Button"}, {"type": "CanvasGroup"}, id="sellButton", children=[
                  caption_plate("Plate", SELL, "SELL"),
                  *cost_line(),
                  overlay("Hovered", [1, 1, 1, 0.12]),
                  overlay("Highlight", [1, 0.8, 0.25, 0.4], inset=-3)])
    mode = ui("TargetMode", top_left((272, 34), 14, -250), id="targetMode", children=[
        label("Caption", "Target", rect((80, 34), anchor=(0, 0.5), pivot=(0, 0.5)), size=17, color=MUTED,
              align="MiddleLeft"),
        ui("ButtonTargetMode", rect((184, 34), anchor=(1, 0.5), pivot=(1, 0.5)), image(BUTTON, raycast=True),
           {"type": "Button"}, {"type": "CanvasGroup"}, id="targetModeButton", children=[
               label("Text", "Nearest To Goal", rect(fill=True), size=17, bold=True),
               overlay("Hovered", [1, 1, 1, 0.12])])])
    direction = ui("TargetDir", top_left((272, 34), 14, -292), id="targetDir", children=[
        label("Caption", "Direction", rect((80, 34), anchor=(0, 0.5), pivot=(0, 0.5)), size=17, color=MUTED,
              align="MiddleLeft"),
        ui("Slider", rect((124, 14), pos=(96, 0), anchor=(0, 0.5), pivot=(0, 0.5)),
           {"type": "Slider", "interactable": True, "minValue": 0, "maxValue": 360, "value": 0,
            "fillRect": "#targetDirFill", "handleRect": "#targetDirHandle"}, id="targetDirSlider", children=[
               ui("Background", rect(fill=True), image([0, 0, 0, 0.6], raycast=True)),
               ui("Fill Area", rect(fill=True, inset=2), children=[
                   ui("Fill", rect(fill=True), image([0.95, 0.75, 0.3, 1]), id="targetDirFill")]),
               ui("Handle Slide Area", rect(fill=True), children=[
                   ui("Handle", rect((14, 22)), image(TEXT), id="targetDirHandle")])]),
        label("Value", "0", rect((44, 34), anchor=(1, 0.5), pivot=(1, 0.5)), size=17, bold=True,
              align="MiddleRight", id="targetDirLabel")])
    # The panel screen is reset to anchored position (0, 0) when it starts, so it fills a slot
    # that carries the placement.
    panel = ui("Panel", rect(fill=True), image(PANEL, raycast=True),
               {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}, children=[
                   ui("Edge", rect((300, 3), anchor=(0.5, 1), pivot=(0.5, 1)), image(PANEL_EDGE)),
                   label("Name", "Tower", top_left((272, 30), 14, -10), size=24, color=GOLD_TEXT, align="MiddleLeft",
                         bold=True, id="panelName"),
                   label("Desp", "", top_left((272, 56), 14, -42), size=15, color=MUTED, align="UpperLeft",
                         id="panelDesp"),
                   stat("Attack", -100, "panelAttack"), stat("Range", -122, "panelRange"),
                   stat("Speed", -144, "panelSpeed"),
                   upgrades, sell, mode, direction])
    slot = ui("TowerPanel", rect((300, PANEL_HEIGHT), pos=(-12, 40), anchor=(1, 0.5), pivot=(1, 0.5)),
              children=[panel])
    if WIRED:
        panel["components"].append({
            "type": "UITowerSelect", "showTowerLevel": True, "lbTowerName": "#panelName", "lbTowerDesp": "#panelDesp",
            "labelAttack": "#panelAttack", "labelRange": "#panelRange", "labelSpeed": "#panelSpeed",
            "allowTargetModeSwitch": True, "targetModeObj": "#targetMode", "buttonTargetMode": "#targetModeButton",
            "allowTargetDirSwitch": True, "targetDirObj": "#targetDir", "sliderTargetDir": "#targetDirSlider",
            "lbTargetDir": "#targetDirLabel", "upgradeButtons": ["#upgradeButton"], "buttonSell": "#sellButton",
            "buttonLocked": "#lockedButton"})
    return slot


def tower_tooltip_template():
    """The tower tooltip: name, then a 43-unit band of stats (attack and range, speed and
    damage type), then the description; the code sets the height from the two texts (name + 43
    + description), so the description starts where that sum leaves a few units below it.
    Nearly opaque: beside the panel's buttons it covers the panel's own lines."""
    def tip_stat(name, x, y, id):
        return label(name, "", rect((140, 18), pos=(x, y), anchor=(0, 1), pivot=(0, 1)), size=15, color=MUTED,
                     align="UpperLeft", id=id, supportRichText=True)
    tip = ui("TowerTooltip", rect((300, 150), pivot=(0, 0)), image(TIP),
             {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
             children=[
                 ui("Edge", rect((300, 3), anchor=(0.5, 1), pivot=(0.5, 1)), image(PANEL_EDGE)),
                 label("Name", "Tower", rect((276, 26), pos=(12, -4), anchor=(0, 1), pivot=(0, 1)), size=20,
                       color=GOLD_TEXT, align="UpperLeft", bold=True, id="towerTipName"),
                 tip_stat("Attack", 12, -26, "towerTipAttack"),
                 tip_stat("Range", 156, -26, "towerTipRange"),
                 tip_stat("Speed", 12, -43, "towerTipSpeed"),
                 tip_stat("Type", 156, -43, "towerTipType"),
                 label("Desp", "", rect((276, 60), pos=(12, -62), anchor=(0, 1), pivot=(0, 1)), size=16,
                       align="UpperLeft", id="towerTipDesp")])
    if WIRED:
        tip["components"].append({
            "type": "UITowerInfoTooltip", "labelName": "#towerTipName", "labelDesp": "#towerTipDesp",
            "labelAttack": "#towerTipAttack", "labelRange": "#towerTipRange", "labelSpeed": "#towerTipSpeed",
            "labelType": "#towerTipType", "minHeight": 120})
    return tip


def templates():
    return {UPGRADE_BUTTON: upgrade_button_template(), TOWER_PANEL: tower_panel_template(),
            TOWER_TOOLTIP: tower_tooltip_template()}


def write(w):
    for rel, t in templates().items():
        w.put(rel + ".json", t)
