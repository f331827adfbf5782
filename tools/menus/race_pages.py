#!/usr/bin/env python3
"""Gives the race's own menu pages (pause, results, name entry, the finish banner) the look
of the menus, in every track scene under content/scenes/tracks/:

    python3 tools/menus/race_pages.py

The pages keep their objects, names and bindings; only their colours, fonts and focus
look change, so the script can run again over a new or regenerated track. Everything else
in a track scene (the road, the HUD, the split screen) is left exactly as it is, and the
file keeps its json.dump(indent=1) layout.
"""

import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ui import ACCENT, MUTED, PANEL, button_states  # noqa: E402

TRACKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "scenes", "tracks")

PAGES = ("Page_Pause", "Page_Results", "Page_NameEntry", "Page_Congratulations")
# The race's older yellow gives way to the menus' amber.
OLD_ACCENT = "#FFD24A"
SHADE = "#070A14C0"
ROW = "#18203AD8"
# The button each page leads with: it wears the accent, as the menus' forward actions do.
LEADING = {"Btn_Resume", "Btn_RestartGame", "Btn_ValidateLetter"}
# Titles, captions and figures that lead the eye are set in the bold face.
BOLD = {"Txt_Pause", "Txt_ResultsTitle", "Txt_Congratulations", "Txt_NewTime", "Txt_Leaderboard_Score",
        "Txt_PlayerName", "Txt_Position", "Txt_PosTitle", "Txt_DriverTitle", "Txt_TimeTitle", "Txt_EnterName"}
MUTED_TEXT = {"Txt_PosTitle", "Txt_DriverTitle", "Txt_TimeTitle", "Txt_EnterName", "Txt_Hint"}


def amber(colour):
    """The old accent, at its own opacity, in the menus' amber."""
    if isinstance(colour, str) and colour.upper().startswith(OLD_ACCENT):
        return ACCENT[:7] + colour[7:9] if len(colour) == 9 else ACCENT
    return colour


def restyle(node, parent=None):
    name = node["name"]
    components = node.get("components", [])
    for c in components:
        kind = c.get("type")
        if kind == "Image":
            c["colour"] = amber(c.get("colour"))
            if name == "Panel":
                c["colour"] = PANEL
            elif name == "Shade":
                c["colour"] = SHADE
            elif name.startswith("Row_"):
                c["colour"] = ROW
        elif kind == "Text":
            c["colour"] = amber(c.get("colour"))
            if name in BOLD or name == "Label":  # "Label": a button's caption
                c["bold"] = True
            if name == "Label":
                c["text"] = c["text"].upper()  # captions in capitals, as on every menu button
            if name in MUTED_TEXT:
                c["colour"] = MUTED
        elif kind in ("Button", "Toggle"):
            c.update(button_states(accent=name in LEADING, small=max(size_of(node)) <= 160))
        elif kind == "LetterWheel":
            # A wide strip: the outline shows its focus; it hardly grows.
            focus = button_states()
            c.update({k: focus[k] for k in ("focusOutlineColour", "focusOutlineWidth")})
            c["focusScale"] = 1.02
            c["highlightedColour"] = c["selectedColour"]  # the mouse over it looks as pad focus does
    if name == "Accent" and parent is not None:
        # The card's strip: 6 units along the top edge of its panel (anchored at the centre).
        rect = next(c for c in components if c["type"] == "RectTransform")
        rect["sizeDelta"][1] = 6
        rect["anchoredPosition"][1] = size_of(parent)[1] / 2 - 3
    for child in node.get("children", []):
        restyle(child, node)


def size_of(node):
    rect = next((c for c in node.get("components", []) if c["type"] == "RectTransform"), None)
    return rect["sizeDelta"] if rect else [0, 0]


def band_behind_the_banner(page):
    """The finish banner stands on a dark band edged in amber, so it reads over any sky."""
    if any(c["name"] == "Band" for c in page.get("children", [])):
        return

    def strip(name, pivot_y):
        return {"name": name, "components": [
            {"type": "RectTransform", "anchorMin": [0, pivot_y], "anchorMax": [1, pivot_y], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 6], "pivot": [0.5, pivot_y]}, {"type": "Image", "colour": ACCENT}]}

    band = {"name": "Band", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.6], "anchorMax": [1, 0.6], "anchoredPosition": [0, 0],
         "sizeDelta": [0, 240], "pivot": [0.5, 0.5]}, {"type": "Image", "colour": "#070A14B0"}],
        "children": [strip("EdgeTop", 1), strip("EdgeBottom", 0)]}
    page.setdefault("children", []).insert(0, band)


def restyle_scene(path):
    with open(path) as f:
        text = f.read()
    scene = json.loads(text)
    canvas = next((o for o in scene["objects"] if o["name"] == "Canvas_MainMenu"), None)
    if canvas is None:
        print(f"{path}: no Canvas_MainMenu, left as it is", file=sys.stderr)
        return False
    for page in canvas.get("children", []):
        if page["name"] in PAGES:
            restyle(page)
        if page["name"] == "Page_Congratulations":
            band_behind_the_banner(page)
    out = json.dumps(scene, indent=1) + "\n"
    if out != text:
        with open(path, "w") as f:
            f.write(out)
    return True


def main():
    files = sorted(glob.glob(os.path.join(TRACKS, "*.json")))
    if not files:
        sys.exit(f"no track scenes in {TRACKS}")
    for path in files:
        restyle_scene(path)


if __name__ == "__main__":
    main()
