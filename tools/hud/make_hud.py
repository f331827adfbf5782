"""Writes the race HUD into track scenes: the children of Canvas_MainMenu/Page_InRace (one
HUD per player, each kept over that player's camera), the countdown's label on
Game_Manager and the split-screen divider. Everything else in the file is left as it is,
in the file's json.dump(indent=1) layout.

    python3 tools/hud/make_hud.py content/scenes/tracks/track_01.json

Change the HUD here, not in the scene files, and run it again (tools/tracks copies the
shared objects of track_01.json into the other tracks)."""
import json, sys

ACCENT = "#FFD24AFF"
BACKING = "#0B1020B4"
WHITE = "#FFFFFFFF"
CAPTION = ACCENT
M = 28  # margin from the edges of a player's view

def rect(anchor, pos, size, pivot=None, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot or anchor)}

def stretch(pad=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [-2 * pad, -2 * pad], "pivot": [0.5, 0.5]}

def image(colour):
    return {"type": "Image", "colour": colour}

def text(t, size, align, colour=WHITE):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "colour": colour}

def obj(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o

def stripe():
    # The accent edge down the left side of every box.
    return obj("Stripe", [rect((0, 0), (0, 0), (6, 0), (0, 0.5), (0, 1)), image(ACCENT)])

def row_box(name, y, height, caption_name, caption, value_name, value, value_size, extra=None):
    comps = [rect((0, 1), (M, y), (400, height), (0, 1)), image(BACKING)]
    if extra:
        comps.append(extra)
    return obj(name, comps, [
        stripe(),
        obj(caption_name, [rect((0, 0.5), (24, 0), (120, height), (0, 0.5)), text(caption, 30, "MiddleLeft", CAPTION)]),
        obj(value_name, [rect((1, 0.5), (-18, 0), (260, height), (1, 0.5)), text(value, value_size, "MiddleRight")]),
    ])

def clear_of_touch_buttons(component_list, p, offset):
    # Touch buttons drive player 1's car and take the bottom corners and the right edge.
    if p == 1:
        component_list.append({"type": "MoveWithTouchControls", "offset": list(offset)})
    return component_list

def hud(p, camera, timer_name, countdown_label):
    n = str(p)
    best = {"type": "BestLapDisplay", "playerNumber": p,
            "txt_BestLap": {"ref": f"Canvas_MainMenu/Page_InRace/HUD_P{n}/Box_P{n}_Best/Txt_P{n}_Best"}}
    position = obj(f"Box_P{n}_Position", clear_of_touch_buttons([rect((1, 1), (-M, -M), (250, 186), (1, 1)), image(BACKING)], p, (-230, 0)), [
        stripe(),
        obj("Lbl_Pos", [rect((0, 1), (24, -8), (110, 40), (0, 1)), text("POS", 30, "UpperLeft", CAPTION)]),
        obj(f"Txt_P{n}_Position", [rect((0.5, 0), (6, 8), (230, 142), (0.5, 0)),
                                   text("4/4" if p == 1 else "3/4", 112, "MiddleCenter")]),
    ])
    base = f"Canvas_MainMenu/Page_InRace/HUD_P{n}/Speedo_P{n}"
    speedo = obj(f"Speedo_P{n}", clear_of_touch_buttons([rect((1, 0), (-M, M), (360, 172), (1, 0)), image(BACKING),
                                  {"type": "Speedometer", "playerNumber": p,
                                   "txt_Speed": {"ref": f"{base}/Txt_P{n}_Speed"},
                                   "rect_Bar": {"ref": f"{base}/Bar_P{n}/Bar_P{n}_Fill"},
                                   "fullScaleKmh": 140}], p, (0, 250)), [
        stripe(),
        obj(f"Txt_P{n}_Speed", [rect((1, 1), (-112, -6), (300, 120), (1, 1)), text("0", 104, "MiddleRight")]),
        obj("Lbl_Kmh", [rect((1, 1), (-18, -58), (90, 50), (1, 1)), text("KM/H", 28, "MiddleRight", CAPTION)]),
        obj(f"Bar_P{n}", [rect((0, 0), (24, 22), (318, 18), (0, 0)), image("#FFFFFF2E")], [
            obj(f"Bar_P{n}_Fill", [rect((0, 0), (0, 0), (0, 0), (0, 0), (0, 1)), image(ACCENT)]),
        ]),
    ])
    dots = []
    colours = ["#FFD24AFF", "#4AC8FFFF", "#FF6A5AFF", "#9BE36AFF"]
    for slot in range(4):
        own = slot == p - 1
        dots.append(obj(f"Dot_{slot + 1}", [rect((0.5, 0.5), (0, 0), (22, 22)),
                                           {"type": "Disc", "colour": colours[slot],
                                            "outlineColour": "#FFFFFFFF" if own else "#0B1020FF",
                                            "outlineWidth": 4 if own else 3}]))
    mbase = f"Canvas_MainMenu/Page_InRace/HUD_P{n}/Minimap_P{n}/Map"
    minimap = obj(f"Minimap_P{n}", clear_of_touch_buttons([rect((0, 0), (M, M), (320, 320), (0, 0)), image(BACKING)], p, (0, 250)), [
        stripe(),
        obj("Map", [stretch(18),
                    {"type": "Minimap", "playerNumber": p,
                     "list_TrackLines": [{"ref": f"{mbase}/Line_Edge"}, {"ref": f"{mbase}/Line_Road"}],
                     "line_StartLine": {"ref": f"{mbase}/Line_Start"},
                     "list_CarDots": [{"ref": f"{mbase}/Dot_{s + 1}"} for s in range(4)],
                     "dotSize": 20, "playerDotSize": 32, "margin": 0.06, "startLineWidth": 40}],
            [obj("Line_Edge", [stretch(), {"type": "Polyline", "colour": "#00000080", "thickness": 16, "closed": True}]),
             obj("Line_Road", [stretch(), {"type": "Polyline", "colour": "#E4E8F0FF", "thickness": 9, "closed": True}]),
             obj("Line_Start", [stretch(), {"type": "Polyline", "colour": "#0B1020FF", "thickness": 6}])]
            + dots),
    ])
    countdown_rect = lambda dx, dy: rect((0.5, 0.62), (dx, dy), (640, 300), (0.5, 0.5))
    shadow = obj(f"Txt_P{n}_CountdownShadow", [countdown_rect(7, -7), text("", 200, "MiddleCenter", "#000000A0"),
                                              {"type": "CountdownView"}])
    label = obj(countdown_label, [countdown_rect(0, 0), text("", 200, "MiddleCenter", ACCENT), {"type": "CountdownView"}])
    return obj(f"HUD_P{n}", [stretch(), {"type": "CameraRect", "camera": {"ref": camera}}], [
        row_box(f"Box_P{n}_Lap", -M, 86, "Lbl_Lap", "LAP", f"Txt_P{n}_Lap", "1/3", 64),
        row_box(f"Box_P{n}_Timer", -M - 96, 86, "Lbl_Time", "TIME", timer_name, "00:000", 56),
        row_box(f"Box_P{n}_Best", -M - 192, 64, "Lbl_Best", "BEST", f"Txt_P{n}_Best", "--:---", 40, best),
        position, speedo, minimap, shadow, label,
    ], active=(None if p == 1 else False))

def main(path):
    with open(path) as f:
        scene = json.load(f)
    for o in scene["objects"]:
        if o["name"] == "Canvas_MainMenu":
            page = next(c for c in o["children"] if c["name"] == "Page_InRace")
            page["children"] = [hud(1, "Camera_P1", "Txt_Timer", "Txt_Countdown"),
                                hud(2, "Camera_P2", "Txt_P2_Timer", "Txt_P2_Countdown")]
        if o["name"] == "Game_Manager":
            for c in o["components"]:
                if c["type"] == "Countdown":
                    c["txt_Countdown"] = {"ref": "Canvas_MainMenu/Page_InRace/HUD_P1/Txt_Countdown"}
        if o["name"] == "Canvas_SplitScreen":
            for line in o["children"]:
                for c in line["components"]:
                    if c["type"] == "RectTransform":
                        c["sizeDelta"] = [6, 0]
                    if c["type"] == "Image":
                        c["colour"] = "#0B1020FF"
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")

if __name__ == "__main__":
    for p in sys.argv[1:]:
        main(p)
