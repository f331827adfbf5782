#!/usr/bin/env python3
"""Writes every track scene (content/scenes/tracks/track_NN.json) from its source file
(tools/tracks/track_NN.json) and the race machinery that all tracks share.

A track scene holds two kinds of objects:
- the track's own: the path ("Track_Path"), the builder ("Track") with its road settings,
  the start line ("StartLine_lapCounter", its lap count), the computer drivers' trigger
  volumes ("TriggerAI_*"), the light and sky ("Sun"), the scenery ("Scenery") and the
  difficulty rows (the DifficultyManager on "Game_Manager"). They come from the source file;
  triggers and scenery are placed by distance along the path, so no coordinates are typed in
  by hand.
- everything else (race manager, countdown, cameras, menus and HUD, touch buttons, pause,
  sound): the shared machinery, copied from track_01.json as it stands when the script
  runs. Change it there (by hand or with its own tools), then run this script so that
  every track takes it up:

    python3 tools/tracks/make_tracks.py            # all tracks
    python3 tools/tracks/make_tracks.py track_02   # one

The road, walls, ground, checkpoints, respawn zones and the start grid are built by the
game's TrackBuilder from the path when the scene loads; they are not in the file.
"""

import copy
import glob
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from track_path import TrackPath  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "content")
SCENES = os.path.join(CONTENT, "scenes", "tracks")
SHARED_SOURCE = os.path.join(SCENES, "track_01.json")

TRACK_OWNED = ("Track_Path", "Track", "StartLine_lapCounter", "Sun", "Scenery")
DIFFICULTY_FIELDS = ("addGlobalSpeedOffset", "waypointSuccesRate", "waypointMinTarget", "waypointMaxTarget",
                     "speedSuccesRate", "speedOffset", "rotationSuccesRate", "rotationOffset")
COMPUTER_CARS = 3
GRID_SLOTS = 4
WALL_THICKNESS = 0.6  # the builder's default, for the scenery's clearance
GROUND_DROP = 0.3     # the builder's ground lies this far below the lowest point of the road
# How far the larger props reach from their origin, metres (trees keep clear of them).
PROP_RADIUS = {"grandstand": 9.0, "billboard": 3.5, "fence_panel": 2.5}


def is_track_owned(obj):
    return obj.get("name") in TRACK_OWNED or obj.get("tag") == "TriggerAI"


def r2(v):
    return round(v, 2)


def per_slot(value, count):
    """A single value stands for the same value in every slot."""
    if isinstance(value, list):
        if len(value) != count:
            raise ValueError(f"expected {count} entries, got {value}")
        return value
    return [value] * count


def difficulty_manager(source):
    rows = source["difficulties"]
    if [r.get("name") for r in rows] != ["Easy", "Medium", "Expert"]:
        raise ValueError("difficulties must be the rows Easy, Medium and Expert, in that order")
    return {"type": "DifficultyManager",
            "difficulties": [{f: per_slot(row[f], COMPUTER_CARS) for f in DIFFICULTY_FIELDS} for row in rows]}


def track_path(source):
    """The path, with its optional per-waypoint bank angles and road widths."""
    component = {"type": "TrackPath", "waypoints": source["path"]["waypoints"]}
    for key in ("banking", "widths"):
        values = source["path"].get(key)
        if values is None:
            continue
        if len(values) != len(component["waypoints"]):
            raise ValueError(f"{key} needs one value per waypoint")
        component[key] = values
    return {"name": "Track_Path", "components": [component]}


def builder(source, shared_track):
    obj = copy.deepcopy(shared_track)
    component = next(c for c in obj["components"] if c["type"] == "TrackBuilder")
    component.update(source.get("road", {}))
    return obj


def start_line(source, shared_line):
    obj = copy.deepcopy(shared_line)
    for c in obj["components"]:
        if c["type"] == "LapCounter":
            c["lapNumber"] = source.get("laps", 3)
        if c["type"] == "MeshRenderer" and "size" in c:
            widths = source["path"].get("widths")
            c["size"][0] = widths[0] if widths else road_width(source)
    return obj


def road_width(source):
    """The widest the road gets (the builder's own width, or the widest waypoint)."""
    widths = source["path"].get("widths")
    return max(widths) if widths else source.get("road", {}).get("roadWidth", 12)


def triggers(source, path):
    """The computer drivers' trigger volumes, each a slab across the road at its distance."""
    out = []
    width = road_width(source) + 2
    for t in source.get("triggers", []):
        at = t["at"]
        x, y, z = path.position(at)
        out.append({
            "name": "TriggerAI_" + t["name"], "tag": "TriggerAI",
            "position": [r2(x), r2(y), r2(z)], "rotation": [0, r2(path.yaw(at)), 0],
            "components": [
                {"type": "BoxCollider", "size": [width, 4, t.get("depth", 3)], "center": [0, 2, 0], "isTrigger": True},
                {"type": "TriggersAI",
                 "l_allowRandomValue": per_slot(t["allowRandom"], GRID_SLOTS),
                 "l_targetsValues": per_slot(t.get("targets", 0.0), GRID_SLOTS),
                 "successRate_BestTargetPos": [0] + per_slot(t.get("rate", 100), COMPUTER_CARS)}]})
    return out


def sun(source):
    s = source["sun"]
    return {"name": "Sun", "rotation": s["rotation"], "components": [
        {"type": "Light", "colour": s["colour"], "intensity": s.get("intensity", 1.0)},
        dict({"type": "Environment"}, **s["environment"])]}


class Scenery:
    """Places template instances beside the road, clear of every part of it."""

    def __init__(self, source, path, builder_fields):
        self.path = path
        self.flat_margin = builder_fields.get("hillsFrom", 45)
        self.half_road = road_width(source) / 2 + WALL_THICKNESS
        self.samples = path.samples(2.0)
        self.ground = min(p[1] for p in self.samples) - GROUND_DROP
        self.rng = random.Random(source["scenery"].get("seed", 1))
        self.children = []
        self.counts = {}
        self.footprints = []  # (x, z, radius) of each prop, kept clear of trees

    def clear_of_road(self, x, z, clearance):
        limit = (self.half_road + clearance) ** 2
        return all((px - x) ** 2 + (pz - z) ** 2 > limit for px, _, pz in self.samples)

    def add(self, template, x, z, yaw):
        name = os.path.splitext(os.path.basename(template))[0]
        base = "Tree" if name.startswith("tree_") else name.title().replace("_", "")
        self.counts[base] = self.counts.get(base, 0) + 1
        self.children.append({"template": f"templates/props/{name}.json", "name": f"{base}_{self.counts[base]:02}",
                              "position": [r2(x), r2(self.ground), r2(z)], "rotation": [0, r2(yaw % 360), 0]})

    def beside(self, at, side, offset):
        """Point `offset` metres beyond the road's edge on `side` (-1 left, 1 right)."""
        x, _, z = self.path.position(at)
        rx, _, rz = self.path.right(at)
        lateral = side * (self.half_road + offset)
        return x + rx * lateral, z + rz * lateral

    def belt(self, rule):
        """Trees in rows along a stretch of road: from/to in metres along the path (to < from
        wraps past the start), rows at offset, offset + rowGap, ... beyond the wall."""
        start, end = rule["from"], rule["to"]
        if end < start:
            end += self.path.length
        spacing = rule.get("spacing", 12)
        jitter = rule.get("jitter", 2)
        templates = rule.get("templates", ["tree_pine", "tree_round"])
        for side in rule.get("sides", [-1, 1]):
            for row in range(rule.get("rows", 1)):
                at = start + self.rng.uniform(0, spacing) * (row + 1) / 2
                while at < end:
                    x, z = self.beside(at, side, rule.get("offset", 6) + row * rule.get("rowGap", 7)
                                       + self.rng.uniform(-jitter, jitter))
                    if self.clear_of_road(x, z, rule.get("clearance", 3)) and self.clear_of_props(x, z):
                        self.add(self.rng.choice(templates), x, z, self.rng.uniform(0, 360))
                    at += spacing * self.rng.uniform(0.75, 1.25)

    def prop(self, rule):
        """A template beside the road, its front (the templates face -z) toward the road,
        or with "face": "along" toward the cars coming up the road; with "count", a row of
        them every "spacing" metres from "at" on."""
        side = rule["side"]
        for k in range(rule.get("count", 1)):
            at = rule["at"] + k * rule.get("spacing", 4)
            x, z = self.beside(at, side, rule.get("offset", 4))
            yaw = self.path.yaw(at)
            facing = yaw if rule.get("face") == "along" else yaw + 90 * side
            if not self.clear_of_road(x, z, rule.get("clearance", 1)):
                raise ValueError(f"{rule['template']} at {at} m stands on the road")
            self.add(rule["template"], x, z, facing)
            self.footprints.append((x, z, PROP_RADIUS.get(rule["template"], 1.0)))

    def clear_of_props(self, x, z):
        return all((px - x) ** 2 + (pz - z) ** 2 > (r + 2) ** 2 for px, pz, r in self.footprints)

    def woods(self, rule):
        """Trees scattered over the ground round the circuit, never near the road."""
        xs = [p[0] for p in self.samples]
        zs = [p[2] for p in self.samples]
        # Beyond the flat the ground rises into the hills; the trees stand on the flat.
        margin = min(rule.get("margin", 50), self.flat_margin - 5)
        placed = 0
        for _ in range(rule["count"] * 20):
            if placed == rule["count"]:
                break
            x = self.rng.uniform(min(xs) - margin, max(xs) + margin)
            z = self.rng.uniform(min(zs) - margin, max(zs) + margin)
            if self.clear_of_road(x, z, rule.get("clearance", 12)) and self.clear_of_props(x, z):
                self.add(self.rng.choice(rule.get("templates", ["tree_pine", "tree_round"])), x, z,
                         self.rng.uniform(0, 360))
                placed += 1

    def build(self, rules):
        for rule in rules.get("props", []):
            self.prop(rule)
        for rule in rules.get("belts", []):
            self.belt(rule)
        if "woods" in rules:
            self.woods(rules["woods"])
        # Drawn as a few merged meshes: the scenery never moves.
        return {"name": "Scenery", "//": rules.get("//", "Trees and props beside the road."),
                "components": [{"type": "StaticBatch"}], "children": self.children}


def check_layout(source, path):
    """The builder lays the road where the path goes, whatever it meets: the road must keep
    clear of itself, and the grid needs a straight start."""
    gap = road_width(source) + 2 * WALL_THICKNESS + 4
    step = 4.0
    samples = path.samples(step)
    n = len(samples)
    apart = int(60 / step)
    for i in range(n):
        for j in range(i + apart, min(n, n - apart + i + 1)):
            (ax, _, az), (bx, _, bz) = samples[i], samples[j]
            if (ax - bx) ** 2 + (az - bz) ** 2 < gap * gap:
                raise ValueError(f"the road at {i * step:.0f} m comes within {gap:.0f} m of itself at {j * step:.0f} m")
    for at in range(-5, 45, 5):
        if abs(path.curvature(at, 10)) > 0.004:
            raise ValueError(f"the grid and the start line need a straight from -5 m to 45 m; it turns at {at} m")


def track_objects(source, shared_track):
    path = TrackPath(source["path"]["waypoints"])
    check_layout(source, path)
    fields = next(c for c in builder(source, shared_track)["components"] if c["type"] == "TrackBuilder")
    return path, {
        "Track_Path": track_path(source),
        "TriggerAI": triggers(source, path),
        "Sun": sun(source),
        "Scenery": Scenery(source, path, fields).build(source["scenery"]),
    }


def make_scene(source, shared):
    shared_track = next((o for o in shared["objects"] if o.get("name") == "Track"), None)
    if shared_track is None:
        raise ValueError("track_01.json has no \"Track\" object to take the shared form from")
    path, own = track_objects(source, shared_track)
    objects, emitted = [], set()

    def emit(key, items):
        if key not in emitted:
            emitted.add(key)
            objects.extend(items)

    for obj in shared["objects"]:
        name = obj.get("name")
        if obj.get("tag") == "TriggerAI":
            emit("TriggerAI", own["TriggerAI"])
        elif name == "Track":
            emit(name, [builder(source, obj)])
        elif name == "StartLine_lapCounter":
            emit(name, [start_line(source, obj)])
        elif name in own:
            emit(name, [own[name]])
        elif name == "Game_Manager":
            gm = copy.deepcopy(obj)
            gm["components"] = [c for c in gm["components"] if c["type"] != "DifficultyManager"]
            gm["components"].append(difficulty_manager(source))
            objects.append(gm)
        else:
            objects.append(copy.deepcopy(obj))
    for key in ("Track_Path", "TriggerAI", "Sun", "Scenery"):
        emit(key, own[key] if key == "TriggerAI" else [own[key]])
    for name in ("Track", "StartLine_lapCounter"):
        if name not in emitted:
            raise ValueError(f"track_01.json has no \"{name}\" object to take the shared form from")
    scene = {"name": source["scene"], "objects": objects}
    return scene, path


def main(argv):
    with open(SHARED_SOURCE) as f:
        shared = json.load(f)
    sources = sorted(glob.glob(os.path.join(HERE, "track_*.json")))
    wanted = set(argv)
    for file in sources:
        base = os.path.splitext(os.path.basename(file))[0]
        if wanted and base not in wanted:
            continue
        with open(file) as f:
            source = json.load(f)
        scene, path = make_scene(source, shared)
        with open(os.path.join(SCENES, base + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        scenery = next(o for o in scene["objects"] if o["name"] == "Scenery")
        print(f"{base}: {source['scene']}, {path.length:.0f} m, {len(source.get('triggers', []))} AI triggers, "
              f"{len(scenery['children'])} scenery objects")


if __name__ == "__main__":
    main(sys.argv[1:])
