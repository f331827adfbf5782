"""The main menu scene: hub, mode, car and track selection, settings, quit and loading pages,
the room with the display stands, and the behaviours that drive them."""

from ui import (ACCENT, FOCUS, FOCUS_SMALL, MUTED, PANEL, PANEL_LINE, TEXT, Node, background, button, button_states,  # noqa: F401
                call, canvas, card,
                event_system, explicit, header, hint, label, page, panel, rect, resolve_focus, scene, stretch)


# ---- main menu ------------------------------------------------------------------------

def showroom():
    """The camera and the light of the room behind the car page."""
    return [
        Node("Main Camera", None, [{"type": "Camera", "fieldOfView": 38, "farClipPlane": 200, "backgroundColour": "#0A0F1CFF"},
                                   {"type": "AudioListener"}], tag="CameraMainMenu", position=[0, 5.2, -14.5], rotation=[17, 0, 0]),
        Node("Sun", None, [{"type": "Light", "colour": [1.0, 0.95, 0.88], "intensity": 1.1},
                           {"type": "Environment", "ambientColour": [0.32, 0.36, 0.48], "fog": True,
                            "fogColour": [0.04, 0.06, 0.11], "fogStart": 18, "fogEnd": 42,
                            # Indoors: no sky over the floor, the room fades into its own dark.
                            "sky": False}], rotation=[40, 25, 0]),
    ]


# Human slots stand in front and large; the two computer slots further back, smaller.
STAND_PLACES = [([-3.0, 0, 0], 1.0), ([3.0, 0, 0], 1.0), ([-8.2, 0, 7.0], 0.8), ([8.2, 0, 7.0], 0.8)]


def stand_group(parent, i):
    """Slot i's lit display stand, a 3D group under an interface object (which has no
    placement of its own), so it shows and hides with that object: the stands appear
    with the car page, and the computer slots' stands with their captions."""
    pos, scale = STAND_PLACES[i]
    group = Node(f"Showroom_{i}", parent)
    Node(f"Plinth_{i}", group, [{"type": "MeshRenderer", "shape": "cylinder", "size": [5.0, 0.24, 5.0],
                                 "colour": "#2B3A60FF"}], position=[pos[0], -0.12, pos[2]], scale=scale)
    Node(f"Glow_{i}", group, [{"type": "MeshRenderer", "shape": "cylinder", "size": [5.4, 0.06, 5.4],
                               "colour": "#FF8A1FFF", "unlit": True}], position=[pos[0], -0.06, pos[2]], scale=scale)
    # The pool of the spot over the stand: brightest under the car, fading to the rim.
    for k, (width, colour) in enumerate([(4.4, "#24325AFF"), (3.6, "#33467AFF"), (2.8, "#445C98FF")]):
        Node(f"Pool_{i}_{k}", group, [{"type": "MeshRenderer", "shape": "cylinder", "size": [width, 0.02, width],
                                       "colour": colour, "unlit": True}],
             position=[pos[0], 0.005 + 0.004 * k, pos[2]], scale=scale)
    return Node(f"Stand_{i}", group, [{"type": "SimpleRotation", "speed": 12 if i < 2 else -12, "dir": [0, 1, 0]}],
                position=pos, rotation=[0, 150 if i % 2 == 0 else 210, 0], scale=scale)


def grow_in(node, speed=3):
    """The widget grows from nothing to full size once, when its page first opens."""
    node.components.append({"type": "SimpleScale", "speed": speed, "rectTransform": node.ref("RectTransform"),
                            "curveX": {"keys": [[0, 0.6], [1, 1]], "linear": True},
                            "curveY": {"keys": [[0, 0], [0.7, 1.08], [1, 1]]},
                            "startAnimation": True})


def hub_page(root, menu):
    p = page(root, "Page_Hub", active=True)
    background(p)
    label(p, "Txt_Logo", "VELOX", (120, -90), (1000, 220), 200, "UpperLeft", anchor=(0, 1), pivot=(0, 1), bold=True)
    panel(p, "Rule", (130, -330), (180, 10), ACCENT, anchor=(0, 1), pivot=(0, 1))
    label(p, "Txt_Tagline", "ARCADE RACING", (130, -356), (900, 50), 34, "UpperLeft", MUTED, anchor=(0, 1), pivot=(0, 1),
          bold=True)
    art = panel(p, "Art", (-120, 0), (900, 506), PANEL_LINE, anchor=(1, 0.5), pivot=(1, 0.5))
    # The first track's grid seen low from the kerb: the game's poster.
    Node("Picture", art, [rect((0, 0), (884, 490)), {"type": "Image", "colour": "#FFFFFFFF",
                                                     "picture": "pictures/track_01_background.json"}])
    label(art, "Txt_Caption", "Four cars. Three laps. One winner.", (0, -40), (900, 50), 30, "MiddleCenter", MUTED,
          anchor=(0.5, 0))
    return p


def mode_page(root):
    p = page(root, "Page_Mode")
    background(p)
    header(p, "GAME MODE", "How do you want to race?")
    return p


def build_main_menu(tracks, controls_help):
    scroll = Node("ScrollMenu_Manager", None)
    chooses = Node("MainMenuManageChooses", None, [{"type": "MainMenuManageChooses"}])
    objects3d = showroom()

    root = Node("Canvas_MainMenu", None, [{"type": "RectTransform"}, {"type": "Canvas"}])
    menu_ref = root.ref("Menu_Manager")

    es = event_system(None)
    first_widget = {}

    def go(page_node):
        """Shows the page; the page's first widget takes the focus (filled in below)."""
        return [call(root, "Menu_Manager.GoToOtherPage", page_node.ref()), ("focus", page_node)]

    pages = []
    hub = hub_page(root, root)
    mode = mode_page(root)
    track = page(root, "Page_TrackSelection")
    cars = page(root, "Page_CarSelection")
    settings = page(root, "Page_Settings")
    quit_page = page(root, "Page_QuitGame")
    # Page 6: the controls page, a template of its own; the page switcher shows it.
    controls_page = Node("Page_Controls", root, active=False, template="templates/pages/controls_page.json")
    spare = [controls_page] + [page(root, f"Page_Reserved_{i}") for i in range(7, 10)]
    loading = page(root, "Page_Loading")
    pages = [hub, mode, track, cars, settings, quit_page] + spare + [loading]

    car_selection = Node("CarSelection", None)
    track_selection = Node("TrackSelection", None)
    menu_init = Node("MainMenuInit", None)

    # ---- hub ----
    solo = button(hub, "Btn_Solo", "SOLO", (120, 10), (560, 100), [
        call(chooses, "MainMenuManageChooses.Choose_Solo_Or_Multi", "Solo"), go(mode)], 40, "MiddleLeft", anchor=(0, 0.5))
    solo.components[0]["pivot"] = [0, 0.5]
    duo = button(hub, "Btn_TwoPlayers", "TWO PLAYERS", (120, -110), (560, 100), [
        call(chooses, "MainMenuManageChooses.Choose_Solo_Or_Multi", "Multi"),
        call(chooses, "MainMenuManageChooses.Choose_GameMode", "Arcade"),
        go(cars), call(car_selection, "CarSelection.initCarSelection", 2),
        call(track_selection, "TrackSelection.BackFromTrackSelection")], 40, "MiddleLeft", anchor=(0, 0.5))
    duo.components[0]["pivot"] = [0, 0.5]
    sett = button(hub, "Btn_Settings", "SETTINGS", (120, -230), (560, 100), [go(settings)], 40, "MiddleLeft", anchor=(0, 0.5))
    sett.components[0]["pivot"] = [0, 0.5]
    quit_btn = button(hub, "Btn_Quit", "QUIT", (120, -350), (560, 100), [go(quit_page)], 40, "MiddleLeft", anchor=(0, 0.5))
    quit_btn.components[0]["pivot"] = [0, 0.5]
    hint(hub, "Arrows or pad: choose      Enter or pad A: confirm")
    for b in (solo, duo, sett, quit_btn):
        grow_in(b)

    # ---- mode ----
    def mode_card(name, title, body, facts, x, mode_word):
        card = button(mode, name, "", (x, -20), (700, 440), [
            call(chooses, "MainMenuManageChooses.Choose_GameMode", mode_word), go(cars),
            call(car_selection, "CarSelection.initCarSelection", 1),
            call(track_selection, "TrackSelection.BackFromTrackSelection")])
        label(card, "Txt_CardTitle", title, (50, -60), (600, 90), 60, "UpperLeft", anchor=(0, 1), pivot=(0, 1), bold=True)
        label(card, "Txt_CardBody", body, (50, -170), (600, 220), 32, "UpperLeft", anchor=(0, 1), pivot=(0, 1))
        panel(card, "Line", (50, 110), (600, 2), "#FFFFFF40", anchor=(0, 0), pivot=(0, 0))
        label(card, "Txt_CardFacts", facts, (50, 50), (600, 50), 28, "MiddleLeft", ACCENT, anchor=(0, 0), pivot=(0, 0), bold=True)
        # The highlighted card shows its amber edge.
        card.components[1]["picture"] = "pictures/menu_card.json"
        on, off = call(card, "SelectASprite.F_Sprite_ON"), call(card, "SelectASprite.F_Sprite_OFF")
        card.components += [{"type": "SelectASprite", "SpriteON": "pictures/menu_card_on.json"},
                            {"type": "EventTrigger", "select": [on], "pointerEnter": [on], "deselect": [off], "pointerExit": [off]}]
        return card

    arcade = mode_card("Btn_Arcade", "ARCADE", "Four cars on the grid, three laps.\nBeat the computer drivers to the line.",
                       "4 CARS      3 LAPS      EASY TO EXPERT", -380, "Arcade")
    trial = mode_card("Btn_TimeTrial", "TIME TRIAL", "You and the clock.\nSet a record for the leaderboard.",
                      "1 CAR      BEST TIMES      SOLO", 380, "TimeTrial")
    back_mode = button(mode, "Btn_Back", "BACK", (120, 70), (300, 90), [go(hub)], 34, anchor=(0, 0))
    back_mode.components[0]["pivot"] = [0, 0]
    hint(mode, "Arrows or pad: choose      Enter or pad A: confirm")

    # ---- car selection: the 3D stands show through the middle ----
    fade = "pictures/menu_fade_down.json"
    Node("TopFade", cars, [rect((0, 0), (1920, 330), (0.5, 1), (0.5, 1)), {"type": "Image", "colour": "#FFFFFFFF", "picture": fade}])
    Node("BottomFade", cars, [rect((0, 0), (1920, 360), (0.5, 0), (0.5, 0)),
                              {"type": "Image", "colour": "#FFFFFFFF", "picture": "pictures/menu_fade_up.json"}])
    room = Node("Showroom", cars)
    # Wider than the room's haze reaches, so its far edge never draws a horizon.
    Node("Floor", room, [{"type": "MeshRenderer", "shape": "grid", "size": [120, 0, 120], "segments": 60,
                          "colour": "#121A2CFF", "colourB": "#161F34FF"}], position=[0, -0.3, 0])
    stands = [stand_group(room, 0)]
    header(cars, "CHOOSE YOUR CAR", "Left and right change the car")

    def slot_panel(name, caption, x, slot, arrows_name):
        box = Node(name, cars, [rect((x, 250), (700, 170), (0.5, 0))])
        cap = label(box, "Txt_Caption", caption, (0, 50), (700, 50), 34, "MiddleCenter", ACCENT, bold=True)
        car_name = label(box, "Txt_CarName", "", (0, -10), (520, 70), 54, "MiddleCenter", bold=True)
        arrows = Node(arrows_name, box, [rect((0, -10), (700, 100))])
        nav = explicit()
        button(arrows, "Btn_Previous", "<", (-250, 0), (90, 90), [call(car_selection, "CarSelection.lastCar", slot)], 54,
               navigation=nav)
        button(arrows, "Btn_Next", ">", (250, 0), (90, 90), [call(car_selection, "CarSelection.NextCar", slot)], 54,
               navigation=nav)
        return box, cap, car_name, arrows

    p1, _, p1_name, _ = slot_panel("P1", "P1", -340, 0, "Buttons_Choose_Car_P1")
    j2, caption2, p2_name, p2_arrows = slot_panel("J2", "CPU", 340, 1, "Buttons_Choose_Car")
    j3 = label(cars, "J3", "CPU", (-640, 260), (300, 50), 30, "MiddleCenter", MUTED, anchor=(0.5, 0.5), bold=True)
    j4 = label(cars, "J4", "CPU", (640, 260), (300, 50), 30, "MiddleCenter", MUTED, anchor=(0.5, 0.5), bold=True)
    stands += [stand_group(j2, 1), stand_group(j3, 2), stand_group(j4, 3)]
    to_track_path = cars.path + "/Btn_ChooseTrack"
    back_cars_path = cars.path + "/Btn_Back"
    back_cars = button(cars, "Btn_Back", "BACK", (120, 60), (300, 90), [go(hub)], 34, anchor=(0, 0),
                       navigation=explicit(right=to_track_path))
    back_cars.components[0]["pivot"] = [0, 0]
    to_track = button(cars, "Btn_ChooseTrack", "CHOOSE TRACK", (-120, 60), (440, 90), [
        call(menu_init, "MainMenuInit.ShowModeWidgets"), go(track)], 34, anchor=(1, 0), accent=True,
        navigation=explicit(left=back_cars_path))
    to_track.components[0]["pivot"] = [1, 0]

    # ---- track selection ----
    backdrop = Node("Backdrop", track, [rect((0, 0), (1920, 1080)), {"type": "Image", "colour": "#FFFFFFFF",
                                                                    "picture": "pictures/track_01_background.json"}])
    Node("Shade", track, [stretch(), {"type": "Image", "colour": "#070A14D0"}])
    header(track, "CHOOSE A TRACK")
    frame = panel(track, "Frame", (-250, 50), (960, 540), PANEL_LINE)
    current = Node("S_CurrentScene", frame, [rect((0, 0), (944, 524)), {"type": "Image", "colour": "#FFFFFFFF",
                                                                       "picture": "pictures/track_01_thumbnail.json"}])
    last = Node("S_LastScene", track, [rect((-620, -305), (256, 144)), {"type": "Image", "colour": "#FFFFFF90",
                                                                        "picture": "pictures/track_01_thumbnail.json"}])
    nxt = Node("S_NextScene", track, [rect((120, -305), (256, 144)), {"type": "Image", "colour": "#FFFFFF90",
                                                                      "picture": "pictures/track_01_thumbnail.json"}])
    lock = Node("ButtonLock", frame, [stretch(), {"type": "Image", "colour": "#05070DCC"}], active=False)
    label(lock, "Txt_Locked", "LOCKED", (0, 20), (900, 120), 96, "MiddleCenter", ACCENT, bold=True)
    label(lock, "Txt_LockedHint", "Win races to open this track, or open it now", (0, -70), (900, 50), 32, "MiddleCenter", MUTED)
    # The reward: opens the track for good; the focus goes on to Play (filled in below).
    reward = button(lock, "Btn_Reward", "OPEN IT NOW", (0, -170), (420, 90),
                    [call(track_selection, "UIButtons.F_Reward")], 36, accent=True)
    name = label(track, "Txt_TrackName", "", (-250, -305), (440, 80), 52, "MiddleCenter", bold=True)
    prev_btn = button(track, "Btn_LastTrack", "<", (-800, 50), (90, 120),
                      [call(track_selection, "UIButtons.LastScene"),
                       call(track_selection, "UIButtons.UIButtonUpdateLeaderboardSystem")], 60)
    next_btn = button(track, "Btn_NextTrack", ">", (300, 50), (90, 120),
                      [call(track_selection, "UIButtons.NextScene"),
                       call(track_selection, "UIButtons.UIButtonUpdateLeaderboardSystem")], 60)
    # The side column: difficulty in Arcade, the best times in Time Trial.
    side = Node("Side", track, [rect((-100, 50), (480, 540), (1, 0.5), (1, 0.5))])
    diff_panel = card(side, "DifficultyPanel", (0, 140), (480, 260))
    diff_caption = label(side, "Txt_DifficultyCaption", "DIFFICULTY", (0, 225), (420, 50), 30, "MiddleLeft", MUTED, bold=True)
    diff_btn = button(side, "Btn_Difficulty", "Easy", (0, 155), (420, 90), [call(track_selection, "UIButtons.chooseDifficulty")], 40)
    diff_note = label(side, "Txt_DifficultyNote", "How hard the computer drivers push", (0, 65), (420, 50), 26,
                      "MiddleLeft", MUTED)
    board_bg = card(side, "LeaderboardShadow", (0, 0), (480, 540))
    board_bg.active = False
    board = Node("Leaderboard", side, [rect((0, 0), (480, 540))], active=False)
    label(board, "Txt_BoardTitle", "BEST TIMES", (0, 225), (420, 50), 38, "MiddleLeft", ACCENT, bold=True)
    board_track = label(board, "Txt_BoardTrack", "", (0, 185), (420, 40), 28, "MiddleLeft", MUTED)
    columns = {}
    for field, x, w, align in [("Position", -180, 60, "UpperLeft"), ("Name", -40, 200, "UpperLeft"),
                               ("Score", 120, 180, "UpperRight")]:
        columns[field] = label(board, "Txt_OnLeaderboard_" + field, "", (x, -60), (w, 420), 30, align)
    leaderboard_system = Node("LeaderboardSystem", None, [{
        "type": "LeaderboardSystem", "arrChara": [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [str(d) for d in range(10)] + [""],
        "MaxScoreDisplay": 10, "txt_OnLeaderboard_LCD_Name": board_track.ref("Text"),
        "txt_OnLeaderboard_Position": columns["Position"].ref("Text"), "txt_OnLeaderboard_Name": columns["Name"].ref("Text"),
        "txt_OnLeaderboard_Score": columns["Score"].ref("Text")}])
    back_track = button(track, "Btn_Back", "BACK", (120, 60), (300, 90), [
        go(cars), call(track_selection, "TrackSelection.BackFromTrackSelection")], 34, anchor=(0, 0))
    back_track.components[0]["pivot"] = [0, 0]
    play = button(track, "Btn_Play", "PLAY", (-120, 60), (440, 110), [
        call(track_selection, "UIButtons.LoadASceneWhenPlayIsPressed_MainMenu")], 46, anchor=(1, 0), accent=True)
    play.components[0]["pivot"] = [1, 0]
    reward.components[2]["onClick"].append(call(es, "EventSystem.SetSelectedGameObject", play.ref()))

    # ---- settings ----
    background(settings)
    header(settings, "SETTINGS")
    audio = card(settings, "Audio", (-470, -20), (820, 620))
    label(audio, "Txt_Section", "AUDIO", (40, -40), (700, 60), 40, "UpperLeft", ACCENT, anchor=(0, 1), pivot=(0, 1), bold=True)
    audio_manager = Node("AudioManager", None, template="templates/audio/audio_manager.json")
    menu_audio = Node("MenuAudio", None, template="templates/audio/menu_audio.json")
    label(audio, "Txt_Volume", "MASTER VOLUME", (40, -150), (700, 50), 32, "UpperLeft", MUTED, anchor=(0, 1), pivot=(0, 1))
    volume = Node("Slider_Volume", audio, [rect((0, 60), (700, 24)), {"type": "Image", "colour": "#2A3658FF"}])
    fill = Node("Fill", volume, [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                  "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, {"type": "Image", "colour": "#C9CFDDFF"}])
    handle = Node("Handle", volume, [rect((0, 0), (30, 64)), {"type": "Image", "colour": "#FFFFFFFF"}])
    volume.components.append({
        "type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillRect": fill.ref("RectTransform"),
        "handleRect": handle.ref("RectTransform"), "targetGraphic": handle.ref("Image"),
        "normalColour": [0.85, 0.87, 0.92, 1], "highlightedColour": [1.0, 0.54, 0.12, 1], "selectedColour": [1.0, 0.54, 0.12, 1],
        "pressedColour": [0.8, 0.4, 0.06, 1], **FOCUS_SMALL,
        "onValueChanged": [call(audio_manager, "AudioManager.ChangeGlobalVolume")]})
    # The sound switch; pad players flip it through its ToggleSoundManager ("Mute").
    mute = Node("Mute", audio, [rect((0, -80), (700, 90))])
    box = Node("Box", mute, [rect((310, 0), (56, 56)), {"type": "Image", "colour": "#0B1020FF"}])
    check = Node("Check", box, [rect((0, 0), (34, 34)), {"type": "Image", "colour": ACCENT}])
    label(mute, "Label", "SOUND", (-40, 0), (560, 90), 36, "MiddleLeft", bold=True)
    mute.components += [
        {"type": "Image", "colour": "#FFFFFFFF"},
        {"type": "Toggle", "isOn": True, "graphic": check.ref("Image"), "targetGraphic": mute.ref("Image"),
         **button_states(),
         "onValueChanged": [call(menu_audio, "ManageAudio.PlayASound", 0), call(audio_manager, "AudioManager.MuteUnmuteAudio")]},
        {"type": "ToggleSoundManager", "toggle": mute.ref("Toggle"), "audioListener": audio_manager.ref("AudioManager")},
    ]
    audio_manager.components.append({"type": "AudioManager", "tmpSliderVolume": volume.ref("Slider"),
                                     "tmpToggleEnebleAudio": mute.ref("Toggle")})
    # Quality and resolution, applied at once and kept by the platform between runs.
    quality = Node("QualitySelector", None)
    label(audio, "Txt_Quality", "QUALITY", (-240, -180), (260, 56), 28, "MiddleLeft", MUTED)
    quality_buttons, checkmarks = [], []
    for level, (word, x) in enumerate([("LOW", -40), ("MEDIUM", 120), ("HIGH", 280)]):
        b = button(audio, "Btn_Quality" + word.capitalize(), word, (x, -180), (150, 56),
                   [call(quality, "QualitySelector.ChooseQualitySettings", level)], 26)
        checkmarks.append(Node("Checkmark", b, [rect((0, -22), (110, 6)), {"type": "Image", "colour": ACCENT}]))
        quality_buttons.append(b)
    label(audio, "Txt_ResolutionCaption", "RESOLUTION", (-240, -250), (260, 56), 28, "MiddleLeft", MUTED)
    button(audio, "Btn_ResolutionPrevious", "<", (-85, -250), (56, 56), [call(quality, "QualitySelector.ChooseResolution", -1)], 30)
    resolution = label(audio, "Txt_Resolution", "", (45, -250), (190, 56), 28, "MiddleCenter")
    button(audio, "Btn_ResolutionNext", ">", (175, -250), (56, 56), [call(quality, "QualitySelector.ChooseResolution", 1)], 30)
    button(audio, "Btn_ResolutionApply", "APPLY", (300, -250), (150, 56), [call(quality, "QualitySelector.ValidateResolution")], 26)
    quality.components.append({"type": "QualitySelector", "txt_Resolution": resolution.ref("Text"),
                               "l_QualityButtons": [b.ref("Button") for b in quality_buttons],
                               "l_QualityCheckmarks": [c.ref() for c in checkmarks]})
    controls = card(settings, "Controls", (470, -20), (820, 620))
    label(controls, "Txt_Section", "CONTROLS", (40, -40), (700, 60), 40, "UpperLeft", ACCENT, anchor=(0, 1), pivot=(0, 1), bold=True)
    label(controls, "Txt_Help", controls_help, (40, -130), (740, 300), 32, "UpperLeft", TEXT, anchor=(0, 1), pivot=(0, 1))
    change_controls = button(controls, "Btn_Controls", "CHANGE CONTROLS", (0, 50), (600, 90), [
        call(root, "Menu_Manager.GoToOtherPage", controls_page.ref()), call(controls_page, "ControlsPage.Open")], 36,
        anchor=(0.5, 0))
    change_controls.components[0]["pivot"] = [0.5, 0]
    back_settings = button(settings, "Btn_Back", "BACK", (120, 60), (300, 90), [go(hub)], 34, anchor=(0, 0))
    back_settings.components[0]["pivot"] = [0, 0]

    # ---- quit ----
    background(quit_page)
    box = card(quit_page, "Card", (0, 0), (900, 420))
    label(box, "Txt_Question", "Leave Velox?", (0, 80), (800, 100), 64, "MiddleCenter", bold=True)
    no = button(box, "Btn_No", "STAY", (-190, -90), (340, 100), [go(hub)], 38, accent=True)
    yes = button(box, "Btn_Yes", "QUIT", (190, -90), (340, 100), [call(track_selection, "UIButtons.F_QuitGame")], 38)

    # ---- loading ----
    Node("Backdrop", loading, [stretch(), {"type": "Image", "colour": "#FFFFFFFF", "picture": "pictures/track_01_background.json"}])
    Node("Shade", loading, [stretch(), {"type": "Image", "colour": "#070A14C0"}])
    label(loading, "Txt_Title", "GET READY", (0, 80), (1400, 140), 110, "MiddleCenter", bold=True)
    panel(loading, "Rule", (0, -25), (200, 10), ACCENT)
    loading_text = label(loading, "Txt_Loading", "Loading 0%", (0, -100), (800, 70), 48, "MiddleCenter", MUTED)
    bar_track = panel(loading, "LoadingTrack", (0, -180), (800, 12), PANEL_LINE)
    bar = Node("LoadingBar", bar_track, [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                                         {"type": "Image", "colour": ACCENT}])
    label(loading, "Txt_Tip", "Tip: a touch of the brake before a bend keeps the car on the road.", (0, 120), (1600, 50), 30,
          "MiddleCenter", MUTED, anchor=(0.5, 0))

    # ---- the behaviours ----
    root.components.append({"type": "Menu_Manager", "List_GroupCanvas": [p.ref("CanvasGroup") for p in pages]})
    scroll.components.append({
        "type": "MainMenu",
        "TableName": [t["name"] for t in tracks],
        "SceneName": [t["scene"] for t in tracks],
        "UnlockOrLock": [t["open"] for t in tracks],
        "TableSpriteList": [f"pictures/{t['scene'].lower()}_thumbnail.json" for t in tracks],
        "TableBackgroundSpriteList": [f"pictures/{t['scene'].lower()}_background.json" for t in tracks],
        "TableVector2SpriteList": [[1, 1] for _ in tracks],
        "LeadName": [t["lead"] for t in tracks],
        "ButtonLock": lock.ref(), "S_LastScene": last.ref(), "S_CurrentScene": current.ref(), "S_NextScene": nxt.ref(),
        "S_CurrentBackground": backdrop.ref(), "TextTableName": name.ref("Text"),
    })
    car_selection.components.append({
        "type": "CarSelection",
        # Player 2 starts on another car than player 1 until a choice is stored.
        "ListOfCars": [{"currentCarSelection": first, "pivotToSpawnCar": s.ref(),
                        **({"txt_CarName": n.ref("Text")} if n else {})}
                       for s, n, first in zip(stands, [p1_name, p2_name, None, None], [0, 1, 0, 0])],
        "parentMenu": cars.ref(),
        "inventoryItemCar": "assets/inventory_car.json",
    })
    track_selection.components += [
        {"type": "UIButtons", "S_CurrentBackground": backdrop.ref(), "TextTableName": name.ref("Text"),
         "TextDifficulty": diff_btn.path + "/Label", "LoadingText": loading_text.ref("Text"), "LoadingBar": bar.ref(), "menuManager": menu_ref},
        {"type": "TrackSelection", "J2": j2.ref(), "J3": j3.ref(), "J4": j4.ref(), "carSelection": car_selection.ref("CarSelection"),
         "button_Trial": trial.ref(), "TextPlayer2": caption2.ref("Text"), "Buttons_Choose_Car": p2_arrows.ref()},
    ]
    track_selection.components[0]["TextDifficulty"] = {"ref": diff_btn.path + "/Label", "component": "Text"}
    es.components[0]["firstSelected"] = solo.ref()
    first_widget.update({hub: solo, mode: arcade, cars: to_track, track: play, settings: volume, quit_page: no})
    resolve_focus(root, es, first_widget, menu_audio)
    menu_init.components.append({
        "type": "MainMenuInit", "menuManager": menu_ref, "eventSystem": es.ref("EventSystem"),
        "Case01_FirstSelectedGameObject": play.ref(), "Case02_FirstSelectedGameObject": solo.ref(),
        "leaderboard": board.ref(), "leaderboardShadow": board_bg.ref(),
        "difficulty_01": diff_caption.ref(), "difficulty_02": diff_btn.ref(), "difficulty_03": diff_note.ref(), "difficulty_04": diff_panel.ref(),
        "Game1": "https://velox-racing.example/more", "Game2": "https://velox-racing.example/news",
    })
    # Leaving the controls page: back to the settings, and the cars take the new bindings.
    update_cars = Node("UpdateCarSettingInUI", None, [{"type": "UpdateCarSettingInUI"}])
    controls_page.components += [
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "ControlsPage", "onLeave": [
            call(root, "Menu_Manager.GoToOtherPage", settings.ref()),
            call(es, "EventSystem.SetSelectedGameObject", change_controls.ref()),
            call(update_cars, "UpdateCarSettingInUI.updateAllCarInputsWhenExitInputMenu")]}]
    roots = [scroll, chooses, car_selection, track_selection, menu_init, root, es,
             Node("AdCalls", None, [{"type": "AdCalls", "VantorId": "velox-desktop"}]),
             update_cars,
             Node("Check_GamepadInputs", None, [{"type": "CheckForInputs"}]), audio_manager, menu_audio, quality,
             leaderboard_system] + objects3d
    return scene("MainMenu", "The main menu: hub, mode, car and track selection, settings, loading. "
                             "Made by tools/menus/make_menus.py; change the script, not this file.", roots)
