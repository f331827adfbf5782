#!/usr/bin/env python3
"""Writes the consent, launch and main menu scenes and their generated pictures into
content/. The scenes are ordinary scene files; this script is their source, so that the
pages share one layout and one look. Run it from anywhere after changing a page:

    python3 tools/menus/make_menus.py

Track pictures are not made here: `velox render-thumbnails` renders each track's preview
and background from the track itself (pictures/<scene>_preview.png, _background.png).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pictures import menu_background, menu_card, vertical_fade  # noqa: E402
from main_menu_scene import build_main_menu  # noqa: E402
from start_scenes import consent_scene, launch_scene  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

# The track table: one entry per track scene of the build list.
TRACKS = [
    {"name": "Harbour Loop", "scene": "Track_01", "open": True,
     "lead": {"Names": ["ACE", "BOLT", "COMET", "DASH", "EMBER"], "Score": [62000, 66500, 71000, 76250, 82000]}},
    {"name": "Quarry Hill", "scene": "Track_02", "open": True,
     "lead": {"Names": ["GRIT", "FLINT", "SHALE", "SLATE", "CHALK"], "Score": [80500, 86500, 92500, 99000, 106500]}},
    {"name": "Coastal Speedway", "scene": "Track_03", "open": False,
     "lead": {"Names": ["SURF", "GALE", "TIDE", "WAVE", "COAST"], "Score": [92000, 98500, 105000, 113000, 121500]}},
]

CONTROLS_HELP = ("Default controls:\n"
                 "Player 1: arrow keys to drive, H to respawn\n"
                 "Player 2: E S D F to drive, C to respawn\n"
                 "Pads: left stick to steer, triggers to drive\n"
                 "P or the pad's Start button pauses a race")


def picture_asset(name, image, size):
    path = os.path.join(ROOT, "pictures", name + ".json")
    with open(path, "w") as f:
        json.dump({"type": "Picture", "image": image, "size": size}, f, indent=1)
        f.write("\n")
    return "pictures/" + name + ".json"


def write_scene(file, data):
    with open(os.path.join(ROOT, "scenes", file), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(os.path.join(ROOT, "pictures"), exist_ok=True)
    menu_background(os.path.join(ROOT, "pictures", "menu_background.png"))
    picture_asset("menu_background", "pictures/menu_background.png", [1920, 1080])
    vertical_fade(os.path.join(ROOT, "pictures", "menu_fade_down.png"), (7, 10, 20), 240, 0)
    picture_asset("menu_fade_down", "pictures/menu_fade_down.png", [1920, 330])
    vertical_fade(os.path.join(ROOT, "pictures", "menu_fade_up.png"), (7, 10, 20), 0, 240)
    picture_asset("menu_fade_up", "pictures/menu_fade_up.png", [1920, 360])
    menu_card(os.path.join(ROOT, "pictures", "menu_card.png"), False)
    picture_asset("menu_card", "pictures/menu_card.png", [700, 440])
    menu_card(os.path.join(ROOT, "pictures", "menu_card_on.png"), True)
    picture_asset("menu_card_on", "pictures/menu_card_on.png", [700, 440])
    for t in TRACKS:
        base = t["scene"].lower()
        picture_asset(base + "_thumbnail", f"pictures/{base}_preview.png", [1280, 720])
        picture_asset(base + "_background", f"pictures/{base}_background.png", [1920, 1080])
    write_scene("consent.json", consent_scene())
    write_scene("launch.json", launch_scene())
    write_scene("main_menu.json", build_main_menu(TRACKS, CONTROLS_HELP))


if __name__ == "__main__":
    main()
