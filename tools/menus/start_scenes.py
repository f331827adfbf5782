"""The consent scene (asked once, before anything else) and the launch scene (the title)."""

from ui import (ACCENT, MUTED, PANEL, PANEL_LINE, TEXT, Node, background, button, call, canvas, card,  # noqa: F401
                event_system, explicit, header, hint, label, page, panel, rect, resolve_focus, scene, stretch)


# ---- consent --------------------------------------------------------------------------

def consent_scene():
    c = canvas("Canvas_Consent")
    background(c)
    box = card(c, "Card", (0, 0), (1160, 640))
    label(box, "Txt_Title", "Before you race", (80, -70), (1000, 90), 64, "UpperLeft", anchor=(0, 1), pivot=(0, 1), bold=True)
    label(box, "Txt_Body",
          "Velox shows an advert now and then to keep the game free. To do so, our advertising "
          "partner may use information about your device.\n\n"
          "Press Accept to agree to our privacy policy and start playing. You can read the policy first.",
          (80, -190), (1000, 260), 34, "UpperLeft", MUTED, anchor=(0, 1), pivot=(0, 1))
    policy = Node("PrivacyPolicy", None, [{"type": "PrivacyPolicy"}])
    accept = button(box, "Btn_Accept", "ACCEPT", (-80, 70), (420, 100), [call(policy, "PrivacyPolicy.Accept")],
                    anchor=(1, 0), accent=True)
    accept.components[0]["pivot"] = [1, 0]
    read = button(box, "Btn_PrivacyPolicy", "PRIVACY POLICY", (80, 70), (460, 100),
                  [call(policy, "PrivacyPolicy.PrivacyPolicySite", "https://velox-racing.example/privacy")], anchor=(0, 0))
    read.components[0]["pivot"] = [0, 0]
    hint(c, "Arrows: choose      Enter or pad A: confirm")
    sounds = Node("UiSounds", None, [{"type": "AudioSource", "spatialBlend": 0},
                                     {"type": "ManageAudio", "list_Sounds": ["audio/menu_click.json"]}])
    resolve_focus(c, None, {}, sounds)
    return scene("Consent", "The consent scene: asked once, before anything else runs. Made by tools/menus/make_menus.py.",
                 [c, policy, event_system(accept), sounds, Node("Check_GamepadInputs", None, [{"type": "CheckForInputs"}]),
                  Node("AudioManager", None, template="templates/audio/audio_manager.json"), Node("Main Camera", None, [
                     {"type": "Camera", "backgroundColour": "#070A14FF"}, {"type": "AudioListener"}])])


# ---- launch ---------------------------------------------------------------------------

def launch_scene():
    c = canvas("Canvas_Launch")
    background(c)
    label(c, "Txt_Logo", "VELOX", (0, 60), (1400, 240), 220, "MiddleCenter", bold=True)
    panel(c, "Rule", (0, -80), (220, 10), ACCENT)
    label(c, "Txt_Tagline", "ARCADE RACING", (0, -140), (1000, 60), 40, "MiddleCenter", MUTED, bold=True)
    label(c, "Txt_Loading", "Starting up...", (0, 70), (800, 40), 26, "MiddleCenter", MUTED, anchor=(0.5, 0))
    return scene("Launch", "The launch scene: the title for two seconds, then the main menu. Made by tools/menus/make_menus.py.",
                 [c, Node("InitPage", None, [{"type": "InitPage", "WaitDuration": 2, "ForcePlayerPrefsInitialization": False}]),
                  Node("AdCalls", None, [{"type": "AdCalls", "VantorId": "velox-desktop"}]),
                  Node("Main Camera", None, [{"type": "Camera", "backgroundColour": "#070A14FF"}, {"type": "AudioListener"}])])
