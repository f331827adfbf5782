"""Writes the controls page (content/templates/pages/controls_page.json) and the small
scene that shows it on its own (content/scenes/controls.json).

    python3 tools/controls/make_controls_page.py

The page: two player columns side by side, each with its device switch, nine rows (the
action's name and its binding) and a message line; restore defaults and back along the
bottom. The look follows the menus: dark blue ground, cards with the amber strip, bold titles and
captions, and the menus' focus look (brighter, amber outline, a little larger).
Change this script, not the JSON it writes.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "menus"))
# The menus' look and building blocks, so the page matches the pages around it.
from ui import (ACCENT, MUTED, PANEL, TEXT, Node as MenuNode, button_states, rect, stretch)  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

GROUND = "#0E1424FF"
ROW = "#1A2440FF"

# By action slot; the slot words are those of the stored keys.
SLOT_WORDS = ["Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"]
ROW_TITLES = ["Steer left", "Steer right", "Accelerate", "Brake / reverse", "Spare", "Respawn",
              "Menu: validate", "Menu: back", "Pause"]

ROW_TOP = -130
ROW_STEP = 56
ROW_HEIGHT = 50


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


class Node(MenuNode):
    """A menu node with a tag, whose references can be made relative to a template root."""

    def __init__(self, name, parent=None, components=None, tag=None, active=True):
        super().__init__(name, parent, components, active, **({"tag": tag} if tag else {}))

    def path(self, root):
        """Path from `root`: "." for the root itself, otherwise without the root's name."""
        if self is root:
            return "."
        parts, node = [], self
        while node is not root and node is not None:
            parts.append(node.name)
            node = node.parent
        return "/".join(reversed(parts))


def label(parent, name, text, pos, size, font=32, align="MiddleLeft", colour=TEXT, anchor=(0, 1), pivot=(0, 1), bold=False):
    t = {"type": "Text", "text": text, "fontSize": font, "alignment": align, "colour": colour}
    if bold:
        t["bold"] = True
    return Node(name, parent, [rect(pos, size, anchor, pivot), t])


def panel(parent, name, pos, size, colour, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return Node(name, parent, [rect(pos, size, anchor, pivot), {"type": "Image", "colour": colour}])


def button(parent, name, caption, pos, size, on_click, root, font=32, anchor=(0, 1), pivot=(0, 1), tag=None, caption_name="txt"):
    node = Node(name, parent, [rect(pos, size, anchor, pivot), {"type": "Image", "colour": "#FFFFFFFF"}], tag=tag)
    # The rows are long and thin: they grow less than the menus' big buttons.
    states = button_states()
    if size[1] < 60:
        states["focusScale"] = 1.03
    node.components.append({"type": "Button", "targetGraphic": {"ref": node.path(root), "component": "Image"},
                            "onClick": on_click, **states})
    label(node, caption_name, caption, (0, 0), size, font, "MiddleCenter", anchor=(0.5, 0.5), pivot=(0.5, 0.5), bold=True)
    return node


def call(target, root, operation, arg=None):
    b = {"call": operation, "target": target.path(root)}
    if arg is not None:
        b["arg"] = arg
    return b


def player_column(page, player, x):
    col = panel(page, f"Player{player}", (x, -45), (860, 710), PANEL)
    panel(col, "Accent", (0, 0), (860, 6), ACCENT, anchor=(0.5, 1), pivot=(0.5, 1))
    label(col, "Txt_Player", f"PLAYER {player}", (40, -28), (400, 64), 46, "MiddleLeft", ACCENT, bold=True)
    label(col, "Txt_Device", "DEVICE", (340, -28), (140, 64), 26, "MiddleRight", MUTED)
    toggle = button(col, f"Btn_Choose_Controller_J{player}", "Keyboard", (-36, -28), (320, 64),
                    [call(page, page, "SetupInputs.ControllerType", player - 1)], page, 32, anchor=(1, 1),
                    pivot=(1, 1), tag="btnNavigationInputMenu")
    # The two switches lead to each other sideways, not to the other player's rows.
    other = f"Player{3 - player}/Btn_Choose_Controller_J{3 - player}"
    toggle.components[-1].update({"navigation": "Explicit", "selectOnDown": {"ref": f"Player{player}/Btn_Left_J{player}"},
                                  ("selectOnRight" if player == 1 else "selectOnLeft"): {"ref": other}})
    widgets = {"Names": [], "Buttons": [], "Shadow": [], "InputNames": []}
    for slot, (word, title) in enumerate(zip(SLOT_WORDS, ROW_TITLES)):
        y = ROW_TOP - slot * ROW_STEP
        shadow = panel(col, f"Shadow_{word}", (20, y + 2), (820, ROW_HEIGHT + 4), ROW, anchor=(0, 1), pivot=(0, 1))
        name = label(col, f"Txt_{word}", title, (44, y), (400, ROW_HEIGHT), 32)
        row = button(col, f"Btn_{word}_J{player}", "-", (450, y + 2), (390, ROW_HEIGHT + 4), [], page, 32, tag="btnRemapInput")
        widgets["Names"].append({"ref": name.path(page)})
        widgets["Buttons"].append({"ref": row.path(page)})
        widgets["Shadow"].append({"ref": shadow.path(page)})
        widgets["InputNames"].append({"ref": row.path(page) + "/txt"})
    info = label(col, "Txt_Info", "", (0, 14), (800, 50), 32, "MiddleCenter", ACCENT, anchor=(0.5, 0), pivot=(0.5, 0))
    widgets["Info"] = {"ref": info.path(page)}
    return widgets, toggle


def controls_page():
    # A page of its own: a page switcher shows and hides it through its canvas group.
    page = Node("Page_Controls", None, [stretch(), {"type": "CanvasGroup", "alpha": 1, "interactable": True,
                                                    "blocksRaycasts": True}])
    # The menus' own ground, so the page sits among them as one of theirs.
    Node("Background", page, [stretch(), {"type": "Image", "colour": "#FFFFFFFF", "picture": "pictures/menu_background.json"}])
    label(page, "Txt_Title", "CONTROLS", (120, -56), (1400, 100), 72, "UpperLeft", bold=True)
    panel(page, "Rule", (124, -164), (140, 8), ACCENT, anchor=(0, 1), pivot=(0, 1))
    label(page, "Txt_Subtitle",
          "Pick a row and press Enter, pad A or click it, then press the new key or button, or push the new stick.",
          (124, -182), (1700, 44), 28, "UpperLeft", MUTED)
    p1, _ = player_column(page, 1, -470)
    p2, _ = player_column(page, 2, 470)
    button(page, "Btn_Back", "BACK", (120, 40), (300, 84), [call(page, page, "ControlsPage.Leave")], page, 34,
           anchor=(0, 0), pivot=(0, 0))
    button(page, "Btn_DefaultValue", "RESTORE DEFAULTS", (-120, 40), (480, 84),
           [call(page, page, "SetupInputs.DefaultInputsParameters")], page, 34, anchor=(1, 0), pivot=(1, 0),
           tag="btnNavigationInputMenu")
    label(page, "Txt_Hint", "Escape or pad B: back      Escape while waiting: cancel", (0, 60), (900, 44), 26,
          "MiddleCenter", MUTED, anchor=(0.5, 0), pivot=(0.5, 0.5))
    page.components += [
        {"type": "SetupInputs",
         "ListOfInputs": [{"Desktop": [""] * 9, "Gamepad": [""] * 9} for _ in range(2)],
         "ListOfVisualizationObjects": [p1, p2]},
        {"type": "ControlsPage", "setupInputs": {"ref": "."},
         "firstSelected": {"ref": "Player1/Btn_Left_J1"}},
    ]
    out = page.json()
    out["//"] = ("The controls page: rows named Btn_<slot word>_J<player> (tag btnRemapInput) with a txt label, "
                 "device switches Btn_Choose_Controller_J1/J2 and Btn_DefaultValue (tag btnNavigationInputMenu). "
                 "Made by tools/controls/make_controls_page.py; change the script, not this file.")
    return out


def controls_scene():
    canvas = Node("Canvas_Controls", None, [{"type": "RectTransform"}, {"type": "Canvas"}])
    closed = Node("Panel_Closed", canvas, [stretch(), {"type": "Image", "colour": GROUND}])
    label(closed, "Txt_Closed", "Controls saved.", (0, 120), (1200, 100), 60, "MiddleCenter", anchor=(0.5, 0.5),
          pivot=(0.5, 0.5))
    page_path = "Canvas_Controls/Page_Controls"
    opener = Node("Btn_Open", closed, [rect((0, -40), (520, 96)), {"type": "Image", "colour": "#FFFFFFFF"}])
    opener.components.append({"type": "Button", "targetGraphic": {"ref": "Canvas_Controls/Panel_Closed/Btn_Open", "component": "Image"},
                              "onClick": [{"call": "ControlsPage.Open", "target": page_path}], **button_states()})
    label(opener, "txt", "OPEN CONTROLS", (0, 0), (520, 96), 36, "MiddleCenter", anchor=(0.5, 0.5), pivot=(0.5, 0.5), bold=True)
    instance = {"template": "templates/pages/controls_page.json", "name": "Page_Controls",
                "components": [{"type": "ControlsPage", "b_OpenOnStart": True,
                                "obj_Page": {"ref": page_path},
                                "obj_HideWhileOpen": {"ref": "Canvas_Controls/Panel_Closed"},
                                "focusOnLeave": {"ref": "Canvas_Controls/Panel_Closed/Btn_Open"}}]}
    scene_canvas = canvas.json()
    scene_canvas["children"].append(instance)
    events = {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "InputModule"}]}
    # The players' pad Validate buttons press the page's plain buttons (BACK).
    navigation = {"name": "Check_GamepadInputs", "components": [{"type": "CheckForInputs"}]}
    return {"//": "The controls page on its own, for trying it out and for tests. "
                  "Made by tools/controls/make_controls_page.py; change the script, not this file.",
            "name": "Controls", "objects": [events, navigation, scene_canvas]}


def write(file, data):
    path = os.path.join(ROOT, file)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("templates/pages/controls_page.json", controls_page())
    write("scenes/controls.json", controls_scene())


if __name__ == "__main__":
    main()
