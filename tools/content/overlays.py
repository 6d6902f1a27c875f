"""The world overlays as one template (assets/templates/ui/overlays): health and shield bars over
units, floating damage texts, construction bars over towers being built and the drop label of a
dragged tower. Each manager clones its pool from the one authored item under it.

Every container fills the screen with its pivot at the bottom-left, because the code writes
screen positions times the interface scale as the items' local positions. Each item's pivot is
the point that sits on its world point.

Drawing cost: the bars are plain-colour images and the texts share the font atlas, so all the
bars go in one draw call and all the texts in another; a sprite on one part of a bar would split
every bar into its own calls. The canvas sorts below the level interface (HUD and menus on top).
"""

from interface import WIRED, image, rect, text, ui
from lib import node

OVERLAYS = "templates/ui/overlays"

HP_FILL = [0.36, 0.86, 0.3, 1]
SH_FILL = [0.45, 0.8, 1, 1]
BAR_BACK = [0.05, 0.05, 0.05, 0.75]
BUILD_FILL = [1, 0.74, 0.25, 1]
DAMAGE_GOOD = [0.45, 1, 0.35, 1]  # the damage table favoured the attack
DAMAGE_POOR = [0.85, 0.85, 0.85, 1]
INVALID = [1, 0.35, 0.3, 1]


def full_screen(name, *components, children=None):
    return ui(name, rect(fill=True, pivot=(0, 0)), *components, children=children)


def slider(fill_id, value=1.0):
    return {"type": "Slider", "interactable": False, "value": value, "fillRect": "#" + fill_id}


def fill_area(fill_id, color, inset=1):
    return ui("Fill Area", rect(fill=True, inset=inset), children=[ui("Fill", rect(fill=True), image(color), id=fill_id)])


def hp_item():
    """Child 0 the frame, child 1 the health fill, child 2 the shield bar: a strip along the
    top without a background, so that a unit without a shield shows none."""
    shield = ui("Shield", rect((62, 4), pos=(0, 1), anchor=(0.5, 1), pivot=(0.5, 0)), slider("hpShieldFill", 0),
                children=[fill_area("hpShieldFill", SH_FILL, inset=0)])
    # A few units clear above its point, so that the damage numbers starting there leave it seen.
    return ui("HPItem", rect((62, 9), anchor=(0, 0), pivot=(0.5, -0.6)), slider("hpFill"), {"type": "CanvasGroup"},
              id="hpItem", children=[ui("Background", rect(fill=True), image(BAR_BACK)),
                                     fill_area("hpFill", HP_FILL), shield])


def text_item():
    """"Shadow" repeats the text two units down-right in black, for reading over bright ground.
    The number hangs below its point (where the health bar sits) and rises towards it; at 34 it
    hid the creep it was hitting."""
    def label(name, color, offset=(0, 0), id=None):
        return ui(name, rect(fill=True) | ({"anchoredPosition": list(offset)} if offset != (0, 0) else {}),
                  text("0", 26, color, bold=True, horizontalOverflow="Overflow", verticalOverflow="Overflow"), id=id)
    return ui("TextItem", rect((160, 40), anchor=(0, 0), pivot=(0.5, 1)), {"type": "CanvasGroup"}, id="textItem",
              children=[label("Shadow", [0, 0, 0, 0.8], (2, -2)), label("Text", [1, 1, 1, 1])])


def construct_item():
    return ui("ConstructItem", rect((70, 9), anchor=(0, 0), pivot=(0.5, 1)), slider("buildFill", 0), id="buildItem",
              children=[ui("Background", rect(fill=True), image(BAR_BACK)), fill_area("buildFill", BUILD_FILL)])


def dnd_label():
    return ui("Label", rect((220, 34), anchor=(0, 0), pivot=(0.5, 0.5)),
              text("", 26, INVALID, bold=True, horizontalOverflow="Overflow"), id="dndLabel", active=False)


def overlays_template():
    hp = full_screen("HPOverlay", children=[hp_item()])
    build = full_screen("ConstructOverlay", children=[construct_item()])
    texts = full_screen("TextOverlay", children=[text_item()])
    dnd = full_screen("DnDStatus", children=[dnd_label()])
    if WIRED:
        hp["components"].append({"type": "UIOverlayHP", "rootOverlayItem": "#hpItem"})
        build["components"].append({"type": "UIOverlayConstruct", "rootOverlayItem": "#buildItem"})
        texts["components"].append({"type": "UIOverlayText", "rootOverlayItem": "#textItem",
                                    "effectiveColor": DAMAGE_GOOD, "notEffectiveColor": DAMAGE_POOR})
        dnd["components"].append({"type": "UIDnDStatusOverlay", "dndLabel": "#dndLabel"})
    # Texts over bars; the drop label over both.
    return node("Overlays", components=[{"type": "Canvas", "sortingOrder": 5}], children=[hp, build, texts, dnd])


def templates():
    return {OVERLAYS: overlays_template()}


def write(w):
    for rel, t in templates().items():
        w.put(rel + ".json", t)
