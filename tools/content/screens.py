"""The level's screens and modals (assets/templates/ui/): pause, game over, the floating
notices, the message window, the new-enemy badges with their creep window, the exit
confirmation, and the level adapter with its loading screen (templates/level/vorn). Child names
the code looks up: a button's "Text"; a notice's "Text"; a badge's "Image" (the creep's icon).

Every modal lies on a full-screen dim that takes pointer hits, so nothing under it is pressed
while it is open.
"""

from interface import (BUTTON, GOLD_TEXT, MUTED, PANEL, PANEL_EDGE, TEXT, WIRED, icon, image, label, overlay, rect,
                       ui)
from lib import instance, node

T = "templates/ui/"
PAUSE = T + "pause_screen"
GAME_OVER = T + "game_over_screen"
NOTICES = T + "notices"
MODAL = T + "modal"
ENEMY_INFO = T + "enemy_info"
EXIT_MODAL = T + "exit_modal"
VORN = "templates/level/vorn"

DIM = [0.02, 0.03, 0.05, 0.6]
WINDOW = [0.07, 0.09, 0.13, 0.96]
NOTICE = [0.45, 0.08, 0.06, 0.9]
BADGE = [0.55, 0.12, 0.1, 0.95]


def button(name, caption, size=(200, 52), pos=(0, 0), anchor=(0.5, 0.5), id=None):
    """A UIButton: the button and its opacity group on the root, "Text" its caption."""
    return ui(name, rect(size, pos=pos, anchor=anchor), image(BUTTON, raycast=True), {"type": "Button"},
              {"type": "CanvasGroup"}, id=id, children=[
                  label("Text", caption, rect(fill=True), size=24, bold=True),
                  overlay("Hovered", [1, 1, 1, 0.12]),
                  overlay("Highlight", [1, 0.85, 0.3, 0.25])])


def window(name, size, children, components=(), id=None):
    """A modal: the full-screen dim with a framed window in the middle."""
    w = ui("Window", rect(size), image(WINDOW), children=[
        ui("Edge", rect((size[0], 3), anchor=(0.5, 1), pivot=(0.5, 1)), image(PANEL_EDGE))] + children)
    return ui(name, rect(fill=True), image(DIM, raycast=True),
              {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}, *components,
              id=id, children=[w])


def volume_slider(name, caption, y, id):
    return ui(name, rect((380, 40), pos=(0, y)), children=[
        label("Caption", caption, rect((130, 40), anchor=(0, 0.5), pivot=(0, 0.5)), size=20, color=MUTED,
              align="MiddleLeft"),
        ui("Slider", rect((230, 18), anchor=(1, 0.5), pivot=(1, 0.5)),
           {"type": "Slider", "interactable": True, "minValue": 0, "maxValue": 1, "value": 1,
            "fillRect": "#" + id + "Fill", "handleRect": "#" + id + "Handle"}, id=id, children=[
               ui("Background", rect(fill=True), image([0, 0, 0, 0.6], raycast=True)),
               ui("Fill Area", rect(fill=True, inset=2), children=[
                   ui("Fill", rect(fill=True), image([0.95, 0.75, 0.3, 1]), id=id + "Fill")]),
               ui("Handle Slide Area", rect(fill=True), children=[
                   ui("Handle", rect((16, 28)), image(TEXT, raycast=True), id=id + "Handle")])])])


def pause_template():
    """Resume, restart and main menu under the two volume sliders."""
    kids = [label("Title", "Paused", rect((380, 50), pos=(0, 150)), size=38, color=GOLD_TEXT, bold=True),
            volume_slider("Effects", "Effects", 85, "sliderSFX"),
            volume_slider("Interface", "Interface", 35, "sliderUI"),
            button("ButtonResume", "Resume", pos=(0, -40), id="pauseResume"),
            button("ButtonRestart", "Restart", pos=(0, -100), id="pauseRestart"),
            button("ButtonMainMenu", "Main menu", pos=(0, -160), id="pauseMenu")]
    comps = [{"type": "UIPauseScreen", "sliderVolumeSFX": "#sliderSFX", "sliderVolumeUI": "#sliderUI",
              "buttonResume": "#pauseResume", "buttonRestart": "#pauseRestart",
              "buttonMainMenu": "#pauseMenu"}] if WIRED else []
    return window("PauseScreen", (440, 400), kids, comps)


def stars(name, count, id):
    """`count` of three stars lit, the others dimmed."""
    kids = []
    for i in range(3):
        lit = i < count
        kids.append(ui("Star%d" % (i + 1), rect((72, 72), pos=((i - 1) * 84, 8 if i == 1 else 0)),
                       image([1, 1, 1, 1] if lit else [0.25, 0.25, 0.3, 0.8], icon("star"))))
    return ui(name, rect((260, 90), pos=(0, 60)), id=id, active=False, children=kids)


def game_over_template():
    """The result line, the stars or the skull, then continue, restart and main menu."""
    kids = [label("Message", "Level Completed ", rect((440, 50), pos=(0, 150)), size=38, color=GOLD_TEXT, bold=True,
                  id="overMsg"),
            stars("OneStar", 1, "overStar1"), stars("TwoStars", 2, "overStar2"), stars("ThreeStars", 3, "overStar3"),
            ui("Skull", rect((96, 96), pos=(0, 60)), image([1, 1, 1, 1], icon("skull")), id="overSkull", active=False),
            button("ButtonContinue", "Continue", pos=(0, -40), id="overContinue"),
            button("ButtonRestart", "Restart", pos=(0, -100), id="overRestart"),
            button("ButtonMainMenu", "Main menu", pos=(0, -160), id="overMenu")]
    comps = [{"type": "UIGameOverScreen", "lbGameOverMsg": "#overMsg", "buttonContinue": "#overContinue",
              "buttonRestart": "#overRestart", "buttonMainMenu": "#overMenu", "skull": "#overSkull",
              "oneStar": "#overStar1", "twoStars": "#overStar2", "threeStars": "#overStar3"}] if WIRED else []
    return window("GameOverScreen", (480, 400), kids, comps)


def notices_template():
    """A column under the top bar; each notice a red plate with its "Text"."""
    item = ui("TextMessage", rect((420, 40)), image(NOTICE), {"type": "CanvasGroup", "alpha": 0}, id="noticeItem",
              children=[label("Text", "Insufficient Gold", rect(fill=True), size=22, bold=True)])
    comps = [{"type": "VerticalLayoutGroup", "spacing": 6, "childAlignment": "UpperCenter"}]
    if WIRED:
        comps.append({"type": "UIMessage", "messageObj": "#noticeItem"})
    return ui("Notices", rect((440, 300), pos=(0, -60), anchor=(0.5, 1), pivot=(0.5, 1)), *comps, children=[item])


def modal_template():
    """The message window: title, picture, text and OK."""
    kids = [label("Title", "", rect((500, 44), pos=(0, 140)), size=32, color=GOLD_TEXT, bold=True, id="modalTitle"),
            ui("Image", rect((120, 120), pos=(0, 50)), image([1, 1, 1, 1]), id="modalImage", active=False),
            label("Text", "", rect((500, 120), pos=(0, -40)), size=22, id="modalText"),
            button("ButtonOK", "OK", pos=(0, -140), id="modalOK")]
    comps = [{"type": "UIModal", "title": "#modalTitle", "textMessage": "#modalText", "image": "#modalImage",
              "button": "#modalOK"}] if WIRED else []
    return window("Modal", (560, 360), kids, comps)


def enemy_modal():
    kids = [label("Title", "", rect((440, 44), pos=(0, 140)), size=32, color=GOLD_TEXT, bold=True, id="enemyTitle"),
            ui("Image", rect((96, 96), pos=(-150, 60)), image([1, 1, 1, 1]), id="enemyImage"),
            label("Health", "", rect((260, 30), pos=(60, 80)), size=22, align="MiddleLeft", id="enemyHealth",
                  supportRichText=True),
            label("Armor", "", rect((260, 30), pos=(60, 44)), size=22, align="MiddleLeft", id="enemyArmor",
                  supportRichText=True),
            label("Text", "", rect((440, 100), pos=(0, -40)), size=20, id="enemyText"),
            button("ButtonOK", "OK", pos=(0, -140), id="enemyOK")]
    comps = [{"type": "UIEnemyModal", "title": "#enemyTitle", "textMessage": "#enemyText", "image": "#enemyImage",
              "button": "#enemyOK", "health": "#enemyHealth", "armor": "#enemyArmor"}] if WIRED else []
    return window("EnemyModal", (500, 360), kids, comps, id="enemyModal")


def enemy_info_template():
    """The badges of creep kinds met for the first time, down the left edge under the top bar,
    and the window a badge opens."""
    badge = ui("NewEnemy", rect((76, 76)), image(BADGE, raycast=True), {"type": "Button"}, {"type": "CanvasGroup"},
               id="badge", children=[
                   ui("Image", rect((56, 56), pos=(0, 4)), image([1, 1, 1, 1])),
                   ui("Tag", rect((60, 18), pos=(0, 2), anchor=(0.5, 0), pivot=(0.5, 0)), image([0, 0, 0, 0.6])),
                   label("Text", "NEW", rect((60, 18), pos=(0, 2), anchor=(0.5, 0), pivot=(0.5, 0)), size=14,
                         color=GOLD_TEXT, bold=True),
                   overlay("Hovered", [1, 1, 1, 0.15])])
    column = ui("Badges", rect((80, 420), pos=(12, -60), anchor=(0, 1), pivot=(0, 1)),
                {"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": "UpperLeft"}, id="badges",
                children=[badge])
    comps = [{"type": "UIEnemyInfo", "layout": "#badges", "newEnemyItem": "#badge",
              "enemyModal": "#enemyModal"}] if WIRED else []
    return ui("EnemyInfo", rect(fill=True), *comps, children=[column, enemy_modal()])


def exit_template():
    kids = [label("Title", "Quit the game?", rect((400, 50), pos=(0, 60)), size=32, color=GOLD_TEXT, bold=True),
            button("ButtonYes", "Quit", (150, 52), pos=(-90, -40), id="exitYes"),
            button("ButtonNo", "Stay", (150, 52), pos=(90, -40), id="exitNo")]
    comps = [{"type": "UIExitModal", "yesButton": "#exitYes", "noButton": "#exitNo"}] if WIRED else []
    return window("ExitModal", (440, 240), kids, comps)


def loading_canvas():
    """The loading screen's picture: a canvas above every other, inactive, canvas and all, until
    a load starts (id "loadingImage")."""
    loading = ui("Picture", rect(fill=True), image([0.04, 0.05, 0.08, 1], raycast=True), children=[
        label("Text", "Loading...", rect((400, 60)), size=36, color=GOLD_TEXT, bold=True)])
    return node("LoadingImage", components=[{"type": "Canvas", "sortingOrder": 100}], children=[loading],
                id="loadingImage", active=False)


def vorn_template():
    """The level adapter on the object named "VORN", with the loading screen it loads through
    and the level's analytics events."""
    comps = [{"type": "VORNAdapter", "loadingScreenController": "#loadingController"},
             {"type": "LoadingScreenController", "loadingImage": "#loadingImage"},
             {"type": "AnalyticsEventManager"}] if WIRED else []
    return node("VORN", components=comps, children=[loading_canvas()], id="loadingController")


def level_screens():
    """The screens a level canvas draws over its other panels, in drawing order."""
    import perk_screen  # it builds on this module's pieces
    return [instance(ENEMY_INFO, name="EnemyInfo"), instance(GAME_OVER, name="GameOverScreen"),
            instance(perk_screen.PERK_SCREEN, name="PerkScreen"), instance(PAUSE, name="PauseScreen"), instance(MODAL, name="Modal"), instance(NOTICES, name="Notices")]


def level_adapter(modal_message="", modal_sprite=""):
    """The "VORN" object of a level scene; the opening message is shown at the start when set."""
    fields = {}
    if modal_message:
        fields["modalMessage"] = modal_message
    if modal_sprite:
        fields["modalSprite"] = modal_sprite
    return instance(VORN, overrides={"VORNAdapter": fields} if fields and WIRED else None)


def templates():
    return {PAUSE: pause_template(), GAME_OVER: game_over_template(), NOTICES: notices_template(),
            MODAL: modal_template(), ENEMY_INFO: enemy_info_template(), EXIT_MODAL: exit_template(),
            VORN: vorn_template()}


def write(w):
    for rel, t in templates().items():
        w.put(rel + ".json", t)
