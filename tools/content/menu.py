"""The main menu scene ("Map") and its banner templates (assets/templates/ui/map_*): the title
screen over its 3D backdrop (diorama.py), the level map (a winding road of level places with their stars, between trees and
hills, up to the keep), the sound switch and the perk button in the corner, the exit
confirmation and the loading screen. The menu code finds a map slot by its name ("Level1",
"Level2", ...) and writes the level number into a banner's child "Text"; the other names are
for people reading the files.
"""

import math

import diorama
import interface
import screens
from interface import BUTTON, GOLD_TEXT, MUTED, PANEL, PANEL_EDGE, TEXT, WIRED, icon, image, label, rect, text, ui
from lib import instance, node

T = "templates/ui/"
BANNER_STARS = [T + "map_banner_1star", T + "map_banner_2stars", T + "map_banner_3stars"]
BANNER_OPEN = T + "map_banner_open"
BANNER_SOON = T + "map_banner_soon"
BANNER_LOCKED = T + "map_banner_locked"

SLOT = 112
# The map is wider than the screen: the first screen shows its left part, the second (the
# middle levels) its right part. Slot positions are from the map's centre.
MAP_W = 1526
MAP_SHIFT = MAP_W - 1366
LEVELS = [(-545, -215), (-370, -70), (-195, -190), (-20, -45), (155, -165), (335, -5), (510, 150)]
KEEP = (650, 255)
TREES = [(-700, 60, 1.0), (-650, 150, 0.8), (-560, 90, 0.9), (-520, -330, 0.8), (-330, -330, 1.0),
         (-300, 40, 0.9), (-150, -330, 0.8), (-120, 80, 1.1), (40, 120, 0.8), (70, -300, 1.0), (250, -310, 0.9),
         (260, 120, 0.8), (420, -220, 1.1), (560, -120, 0.9), (700, -20, 0.8), (-740, -120, 0.9),
         (-60, 200, 0.9), (380, 260, 0.8)]
HILLS = [(-560, 260, 1.3), (-360, 230, 1.0), (-200, 280, 1.2), (180, 270, 1.1), (720, -280, 1.0),
         (-720, -300, 1.1)]
RIVER = [(-783, -20), (-600, 20), (-480, 180), (-300, 130), (-140, 330)]
ROAD_COLOR = [0.45, 0.31, 0.16, 0.85]
RIVER_COLOR = [0.28, 0.52, 0.8, 0.9]
DIM_TEXT = [0.3, 0.28, 0.26, 1]


def stars_row(count):
    """Three stars over a banner, `count` of them lit; the middle one a little higher."""
    kids = []
    for i in range(3):
        lit = i < count
        kids.append(ui("Star%d" % (i + 1), rect((38, 38), pos=((i - 1) * 34, 6 if i == 1 else 0)),
                       image([1, 1, 1, 1] if lit else [0.2, 0.2, 0.24, 0.75], icon("star"))))
    return ui("Stars", rect((120, 44), pos=(0, 64)), children=kids)


def banner(name, plate_color, number_color, clickable, extra=()):
    """A level's place on the map: the stone disc with the level number ("Text")."""
    comps = [image(plate_color, icon("map_node"), raycast=clickable)]
    if clickable:
        comps.append({"type": "Button"})
    return ui(name, rect((SLOT, SLOT)), *comps, children=[
        label("Text", "1", rect((SLOT, SLOT), pos=(0, 2)), size=40, color=number_color, bold=True)] + list(extra))


def banner_templates():
    out = {}
    for n, rel in enumerate(BANNER_STARS, start=1):
        out[rel] = banner("BannerStars%d" % n, [1, 0.93, 0.72, 1], [0.35, 0.2, 0.05, 1], True, [stars_row(n)])
    # The next level: a gold ring that pulses behind it and a "Play" tag under it.
    ring = ui("Glow", rect((SLOT + 30, SLOT + 30)), image([1, 0.85, 0.3, 0.8], "builtin:particle"),
              {"type": "UI_Flashing", "min": 0.35, "max": 1, "frequency": 1.2})
    tag = ui("Tag", rect((92, 30), pos=(0, -62)), image([0.55, 0.12, 0.08, 0.95]), children=[
        label("Caption", "Play", rect(fill=True), size=20, color=GOLD_TEXT, bold=True)])
    open_banner = banner("BannerOpen", [1, 1, 1, 1], [0.35, 0.2, 0.05, 1], True, [tag])
    open_banner["children"].insert(0, ring)
    out[BANNER_OPEN] = open_banner
    out[BANNER_SOON] = banner("BannerSoon", [0.62, 0.62, 0.62, 1], DIM_TEXT, False, [
        ui("Hammer", rect((40, 40), pos=(30, -30)), image([1, 1, 1, 1], icon("hammer"))),
        ui("Tag", rect((80, 26), pos=(0, -60)), image([0, 0, 0, 0.55]), children=[
            label("Caption", "Soon", rect(fill=True), size=17, color=MUTED, bold=True)])])
    out[BANNER_LOCKED] = banner("BannerLocked", [0.45, 0.45, 0.48, 1], DIM_TEXT, False, [
        ui("Lock", rect((46, 46), pos=(30, -28)), image([1, 1, 1, 1], icon("lock")))])
    return out


def bezier(a, b, bend):
    """Points of a gentle curve from a to b, bowed sideways by `bend`."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    cx, cy = mx - dy / length * bend, my + dx / length * bend
    steps = max(2, int(length / 26))
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * cx + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * cy + t * t * b[1]))
    return pts


def road_dots():
    """The road between the places, drawn as a row of dots (skipping those under a place)."""
    stops = LEVELS + [KEEP]
    dots = []
    for i, (a, b) in enumerate(zip(stops, stops[1:])):
        for x, y in bezier(a, b, 40 if i % 2 else -40):
            if all(math.hypot(x - sx, y - sy) > SLOT / 2 + 4 for sx, sy in stops):
                dots.append((x, y))
    return [ui("Dot", rect((13, 13), pos=(round(x), round(y))), image(ROAD_COLOR, "builtin:circle")) for x, y in dots]


def river():
    blobs = []
    for a, b in zip(RIVER, RIVER[1:]):
        for x, y in bezier(a, b, 30):
            blobs.append(ui("Water", rect((46, 46), pos=(round(x), round(y))), image(RIVER_COLOR, "builtin:circle")))
    return blobs


def scenery():
    kids = [ui("Hill", rect((int(120 * s), int(120 * s)), pos=(x, y)), image([1, 1, 1, 1], icon("map_hill")))
            for x, y, s in HILLS]
    kids += river()
    kids += [ui("Tree", rect((int(64 * s), int(64 * s)), pos=(x, y)), image([1, 1, 1, 1], icon("map_tree")))
             for x, y, s in TREES]
    kids.append(ui("Keep", rect((150, 150), pos=KEEP), image([1, 1, 1, 1], icon("map_castle"))))
    return kids


def level_map():
    """The map panel (hidden until the start button or a won level opens it)."""
    slots = [ui("Level%d" % (i + 1), rect((SLOT, SLOT), pos=p)) for i, p in enumerate(LEVELS)]
    buttons = ui("LevelMapButtons", rect((MAP_W, 768), pos=(MAP_SHIFT, 0), anchor=(1, 0.5), pivot=(1, 0.5),
                                         anchor_max=(1, 0.5)),
                 image([1, 1, 1, 1], "textures/tiles/map_ground"), id="levelMapButtons",
                 children=scenery() + road_dots() + slots)
    top = ui("TopBar", rect((0, 64), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), image(PANEL), children=[
        interface.hud_button("ButtonHome", "", 56, id="homeButton", icon_sprite=icon("home"),
                             rect_c=rect((56, 48), pos=(12, 0), anchor=(0, 0.5), pivot=(0, 0.5))),
        label("Title", "Choose a level", rect((500, 48)), size=32, color=GOLD_TEXT, bold=True)])
    return ui("MapMenu", rect(fill=True), image([0.2, 0.3, 0.18, 1], raycast=True), id="mapMenu", active=False,
              children=[buttons, top])


def shadowed(name, s, rect_c, size, color, bold=False):
    """A label over its own dark copy a few units down and right, so it reads over the sky."""
    x, y = rect_c.get("anchoredPosition", [0, 0])
    shadow_rect = dict(rect_c, anchoredPosition=[x + 3, y - 3])
    return [label(name + "Shadow", s, shadow_rect, size=size, color=[0, 0, 0, 0.6], bold=bold),
            label(name, s, rect_c, size=size, color=color, bold=bold)]


def title_screen():
    """Over the island: the name at the top, Play at the bottom. The whole screen is the start
    button (a tap anywhere starts, as the flashing line says); the Play plate pulses in it."""
    plate = ui("Plate", rect((280, 72)), image(BUTTON), {"type": "UI_AnimateScale", "magnitude": 0.05}, children=[
        ui("Edge", rect((280, 3), anchor=(0.5, 1), pivot=(0.5, 1)), image(PANEL_EDGE)),
        label("Text", "Play", rect(fill=True), size=34, bold=True)])
    tap = ui("TapToStart", rect((400, 34), pos=(0, -262)), text("Tap to start", 22, TEXT),
             {"type": "UI_Flashing", "min": 0.35, "max": 1, "frequency": 1})
    start = ui("ButtonStart", rect(fill=True), image([0, 0, 0, 0], raycast=True), {"type": "Button"},
               id="startButton", children=[ui("PlayAt", rect((280, 72), pos=(0, -200)), children=[plate]), tap])
    return ui("Title", rect(fill=True), children=[
        ui("Shade", rect(fill=True), image([1, 1, 1, 1], "textures/tiles/menu_vignette")),
        start,
        *shadowed("Name", "Vorn TD", rect((800, 110), pos=(0, 285)), 84, GOLD_TEXT, bold=True),
        *shadowed("Motto", "Hold the roads. Guard the keep.", rect((800, 40), pos=(0, 218)), 26, TEXT),
        label("Hint", "Esc: quit", rect((300, 30), pos=(0, 20), anchor=(0.5, 0)), size=18, color=MUTED)])


def corner():
    """Over both screens: the perk button and the sound switch (one of its two buttons shows)."""
    def sound(name, icon_name, id):
        return interface.hud_button(name, "", 56, id=id, icon_sprite=icon(icon_name),
                                    rect_c=rect((56, 48), pos=(-12, -8), anchor=(1, 1), pivot=(1, 1)))
    return ui("Corner", rect(fill=True), children=[
        interface.hud_button("ButtonPerks", "Perks", 130, id="perkButton", icon_sprite=icon("perk"),
                             rect_c=rect((130, 48), pos=(-80, -8), anchor=(1, 1), pivot=(1, 1))),
        sound("ButtonSoundOn", "sound_on", "musicOn"), sound("ButtonSoundOff", "sound_off", "musicOff")])


def loading_screen():
    return node("LoadingScreen", id="loadingController", children=[screens.loading_canvas()],
                components=[{"type": "LoadingScreenController", "loadingImage": "#loadingImage"}] if WIRED else None)


def map_scene():
    controller = {"type": "MainMenuController", "startButton": "#startButton", "homeButton": "#homeButton",
                  "musicOn": "#musicOn", "musicOff": "#musicOff", "perkButton": "#perkButton",
                  "perkMenuScene": "PerkMenu", "mapMenu": "#mapMenu", "levelMapButtons": "#levelMapButtons",
                  "audioSource": "#menuAudio", "levelButtonClickedSound": "sounds/click",
                  "finishedLevel1Star": BANNER_STARS[0], "finishedLevel2Star": BANNER_STARS[1],
                  "finishedLevel3Star": BANNER_STARS[2], "unfinishedLevel": BANNER_OPEN,
                  "inDevelopmentBanner": BANNER_SOON, "lockedLevel": BANNER_LOCKED, "inDevelopmentLevel": 0,
                  "exitModal": "#exitModal", "loadingScreenController": "#loadingController"}
    canvas = node("MenuUI", components=[{"type": "Canvas", "sortingOrder": 10}], children=[
        title_screen(), level_map(), corner(), instance(screens.EXIT_MODAL, name="ExitModal", id="exitModal")])
    objs = [diorama.scenery(), instance(interface.EVENT_SYSTEM), canvas, loading_screen()]
    if WIRED:
        objs.append(node("MainMenu", id="menuAudio", components=[{"type": "AudioSource"}, controller]))
        objs.append(node("ReloadKey", components=[{"type": "Example_PerkMenu_LoadScene", "sceneToLoad": "Map"}]))
    return {"name": "Map", "objects": objs}


def write(w):
    for rel, t in banner_templates().items():
        w.put(rel + ".json", t)
    w.put("scenes/Map.json", map_scene())
