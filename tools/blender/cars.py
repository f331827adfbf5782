"""Velox's six cars, low-poly, one .glb each.

    blender -b --factory-startup -P tools/blender/cars.py -- OUT_DIR [CAR ...]

Each model is a root node named after the car with five children the car templates
show by name: "Body" (lower body, arches, lights, with "Cabin" and the car's extras
below it) and the wheels "Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL" at the wheel
centres. The wheels share one mesh, its rim on the wheel's +x face; the left wheels are
turned half a turn about the up axis so their rims face out and, spun about their own
x axis with the opposite sign (as the car does), they roll the same way as the right.
Wheel positions match the templates' wheel mounts (content/templates/cars/*.json).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vxmodel as vx  # noqa: E402

TYRE = "#1C1C1E"
SIDEWALL = "#2A2A2D"
RIM = "#C9CDD2"
RIM_DARK = "#4A4D52"
GLASS = "#22313F"
TRIM = "#1A1A1C"
FORWARD, BACKWARD, UP = (0, 0, 1), (0, 0, -1), (0, 1, 0)
UNDER = "#121214"
HEADLIGHT = "#FFF3C4"
TAILLIGHT = "#D8141C"
INDICATOR = "#F28C1A"

# Shape of each car. Stations run from the rear (negative z) to the nose: z, body bottom,
# body top, half width. The cabin: rear base, rear roof, front roof, front base (z), roof
# height, half widths at the base and at the roof.
CARS = {
    "comet": dict(  # low red sports coupe with a rear wing
        name="Velox_Comet", paint="#D9261C", accent="#1A1A1C",
        wheel=(0.99, 1.35, 0.36, 0.30),
        stations=[(-2.10, 0.34, 0.66, 0.86), (-1.95, 0.30, 0.76, 0.95), (-1.0, 0.28, 0.78, 0.95),
                  (0.9, 0.28, 0.72, 0.95), (1.75, 0.29, 0.62, 0.93), (2.10, 0.33, 0.50, 0.84)],
        cabin=(-1.30, -0.75, 0.35, 0.95, 1.20, 0.80, 0.62),
        extras=["wing"],
    ),
    "bison": dict(  # tall blue four-by-four with a long cabin
        name="Velox_Bison", paint="#2455C8", accent="#D9D9D9",
        wheel=(1.09, 1.55, 0.36, 0.34),
        stations=[(-2.30, 0.40, 1.05, 1.00), (-2.20, 0.36, 1.12, 1.05), (1.9, 0.36, 1.10, 1.05),
                  (2.20, 0.38, 1.02, 1.02), (2.30, 0.42, 0.90, 0.98)],
        cabin=(-2.15, -1.95, 0.85, 1.35, 1.78, 0.98, 0.90),
        extras=["roof_rack", "bull_bar", "spare"],
    ),
    "hornet": dict(  # short yellow hatchback
        name="Velox_Hornet", paint="#F2C21A", accent="#202020",
        wheel=(0.89, 1.05, 0.36, 0.28),
        stations=[(-1.80, 0.32, 0.86, 0.82), (-1.70, 0.29, 0.92, 0.85), (1.2, 0.29, 0.86, 0.85),
                  (1.65, 0.30, 0.76, 0.83), (1.80, 0.34, 0.64, 0.78)],
        cabin=(-1.68, -1.45, 0.55, 1.10, 1.42, 0.78, 0.64),
        extras=["stripe"],
    ),
    "viper": dict(  # long flat green racer with its cockpit set back
        name="Velox_Viper", paint="#23A348", accent="#F2F2F2",
        wheel=(0.94, 1.50, 0.36, 0.32),
        stations=[(-2.25, 0.32, 0.64, 0.84), (-2.10, 0.28, 0.72, 0.90), (-0.6, 0.27, 0.74, 0.90),
                  (1.2, 0.27, 0.62, 0.90), (2.0, 0.28, 0.50, 0.86), (2.25, 0.31, 0.42, 0.74)],
        cabin=(-1.50, -1.10, -0.30, 0.20, 1.05, 0.72, 0.52),
        extras=["wing", "stripe", "side_pods"],
    ),
    "falcon": dict(  # orange muscle car: long bonnet, fastback
        name="Velox_Falcon", paint="#E8741C", accent="#15151A",
        wheel=(0.97, 1.42, 0.36, 0.32),
        stations=[(-2.20, 0.34, 0.74, 0.88), (-2.05, 0.30, 0.82, 0.94), (-0.4, 0.28, 0.82, 0.94),
                  (1.6, 0.28, 0.78, 0.94), (2.10, 0.30, 0.66, 0.92), (2.25, 0.34, 0.58, 0.86)],
        cabin=(-1.85, -0.70, 0.05, 0.55, 1.26, 0.84, 0.66),
        extras=["scoop", "stripe", "ducktail"],
    ),
    "boxer": dict(  # purple pickup with an open bed
        name="Velox_Boxer", paint="#7A3CB8", accent="#E6E6E6",
        wheel=(1.04, 1.50, 0.36, 0.32),
        stations=[(-2.30, 0.38, 0.98, 0.98), (-2.22, 0.35, 1.02, 1.00), (1.85, 0.35, 1.00, 1.00),
                  (2.20, 0.37, 0.92, 0.98), (2.32, 0.40, 0.80, 0.94)],
        cabin=(-0.55, -0.35, 0.80, 1.20, 1.72, 0.96, 0.86),
        extras=["bed", "bull_bar"],
    ),
}


def body_ring(z, yb, yt, hw):
    """Cross-section of the lower body, clockwise seen from the front: a slab with
    chamfered lower edges and rounded shoulders."""
    right = [(hw - 0.07, yb), (hw, yb + 0.10), (hw, yt - 0.08), (hw - 0.10, yt)]
    left = [(-x, y) for x, y in reversed(right)]
    return [(x, y, z) for x, y in right + left]


def build_body(car):
    b = vx.MeshBuilder()
    paint, stations = car["paint"], car["stations"]
    rings = [body_ring(z, yb, yt, hw) for z, yb, yt, hw in stations]

    def colour(r, e):
        if r < 0 or e < 0:
            return paint  # the nose and tail
        if e == 7:
            return UNDER  # the floor
        if e in (0, 6):
            return TRIM  # lower chamfers read as sills
        return paint

    b.loft(rings, colour)
    z_rear, z_front = stations[0][0], stations[-1][0]
    front, rear = stations[-1], stations[0]
    # Lights, grille and bumpers on the end faces (just proud of them).
    fy0, fy1, fhw = front[1], front[2], front[3]
    zf = z_front + 0.012
    for s in (1, -1):
        x0, x1 = s * fhw * 0.52, s * fhw * 0.90
        y0, y1 = fy0 + (fy1 - fy0) * 0.50, fy0 + (fy1 - fy0) * 0.88
        b.face([(x0, y0, zf), (x1, y0, zf), (x1, y1, zf), (x0, y1, zf)], HEADLIGHT, out=FORWARD)
        b.face([(x1, y0 - 0.05, zf), (s * fhw * 0.97, y0 - 0.05, zf), (s * fhw * 0.97, y0 + 0.03, zf), (x1, y0 + 0.03, zf)], INDICATOR, out=FORWARD)
    b.face([(-fhw * 0.45, fy0 + 0.08, zf), (fhw * 0.45, fy0 + 0.08, zf), (fhw * 0.45, fy0 + (fy1 - fy0) * 0.6, zf),
            (-fhw * 0.45, fy0 + (fy1 - fy0) * 0.6, zf)], TRIM, out=FORWARD)
    b.box((0, fy0 + 0.02, z_front + 0.03), (fhw * 2.02, 0.12, 0.10), car["accent"] if "bull_bar" not in car["extras"] else TRIM)
    ry0, ry1, rhw = rear[1], rear[2], rear[3]
    zr = z_rear - 0.012
    for s in (1, -1):
        x0, x1 = s * rhw * 0.55, s * rhw * 0.92
        y0, y1 = ry0 + (ry1 - ry0) * 0.55, ry0 + (ry1 - ry0) * 0.85
        b.face([(x0, y0, zr), (x0, y1, zr), (x1, y1, zr), (x1, y0, zr)], TAILLIGHT, out=BACKWARD)
    b.face([(-rhw * 0.3, ry0 + 0.12, zr), (-rhw * 0.3, ry0 + 0.26, zr), (rhw * 0.3, ry0 + 0.26, zr), (rhw * 0.3, ry0 + 0.12, zr)], "#E8E8E8", out=BACKWARD)
    b.box((0, ry0 + 0.02, z_rear - 0.03), (rhw * 2.02, 0.12, 0.10), TRIM)
    # Wheel arches: flared half rings over each tyre, the tyre showing below.
    track, base, radius, width = car["wheel"]
    for sx in (1, -1):
        for sz in (1, -1):
            arch(b, sx, sx * track, sz * base, radius, width)
    return b


def arch(b, side, x, z, radius, width):
    inner, outer = radius + 0.05, radius + 0.13
    xa, xb = x - side * (width * 0.5 + 0.02), x + side * (width * 0.5 + 0.04)
    steps = 8
    for i in range(steps):
        a0 = math.radians(8 + 164 * i / steps)
        a1 = math.radians(8 + 164 * (i + 1) / steps)
        pts = []
        for a in (a0, a1):
            pts.append(((z + math.cos(a) * inner), radius + math.sin(a) * inner, (z + math.cos(a) * outer), radius + math.sin(a) * outer))
        (zi0, yi0, zo0, yo0), (zi1, yi1, zo1, yo1) = pts
        mid = (a0 + a1) / 2
        radial = (0, math.sin(mid), math.cos(mid))
        b.face([(xb, yo0, zo0), (xb, yo1, zo1), (xb, yi1, zi1), (xb, yi0, zi0)], TRIM, out=(side, 0, 0))  # outer face
        b.face([(xa, yo0, zo0), (xb, yo0, zo0), (xb, yo1, zo1), (xa, yo1, zo1)], TRIM, out=radial)  # top
        b.face([(xa, yi0, zi0), (xa, yi1, zi1), (xb, yi1, zi1), (xb, yi0, zi0)], UNDER, out=tuple(-c for c in radial))  # underside


def cabin_ring(z, y0, y1, hw0, hw1):
    return [(hw0, y0, z), (hw1, y1, z), (-hw1, y1, z), (-hw0, y0, z)]


def build_cabin(car):
    b = vx.MeshBuilder()
    zr0, zr1, zf1, zf0, roof, hwb, hwt = car["cabin"]
    belt = cabin_base(car, (zr0 + zf0) / 2)
    mid = (zr1 + zf1) / 2
    pillar = 0.07
    rings = [cabin_ring(zr0, belt, belt + 0.001, hwb, hwb - 0.001),
             cabin_ring(zr1, belt, roof, hwb, hwt),
             cabin_ring(mid - pillar, belt, roof, hwb, hwt),
             cabin_ring(mid + pillar, belt, roof, hwb, hwt),
             cabin_ring(zf1, belt, roof, hwb, hwt),
             cabin_ring(zf0, belt, belt + 0.001, hwb, hwb - 0.001)]

    def colour(r, e):
        if r < 0 or e < 0 or e == 3:
            return car["paint"]  # caps and floor (hidden)
        if e == 1:
            return GLASS if r in (0, 4) else car["paint"]  # rear window, roof, windscreen
        return car["paint"] if r == 2 else GLASS  # side windows split by the middle pillar

    b.loft(rings, colour)
    # The pillars at the corners of the glass, so windows read as windows.
    for s in (1, -1):
        for (za, zb) in ((zr0, zr1), (zf0, zf1)):
            b.face([(s * (hwb + 0.004), belt, za), (s * (hwt + 0.004), roof, zb),
                    (s * (hwt + 0.004), roof, zb - math.copysign(0.08, zb - za)),
                    (s * (hwb + 0.004), belt, za - math.copysign(0.10, zb - za))], car["paint"], out=(s, 0, 0))
    return b


def cabin_base(car, z):
    """Height of the body's top at z (the cabin sits on it)."""
    st = car["stations"]
    for (z0, _, y0, _), (z1, _, y1, _) in zip(st, st[1:]):
        if z0 <= z <= z1:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0) - 0.02
    return st[0][2]


def build_extras(car):
    b = vx.MeshBuilder()
    accent, paint = car["accent"], car["paint"]
    z_rear, z_front = car["stations"][0][0], car["stations"][-1][0]
    hw = max(s[3] for s in car["stations"])
    top_rear = car["stations"][1][2]
    zr0, zr1, zf1, zf0, roof, hwb, hwt = car["cabin"]
    for extra in car["extras"]:
        if extra == "wing":
            zw = z_rear + 0.22
            y = top_rear + 0.28
            b.box((0, y, zw), (hw * 1.9, 0.05, 0.36), accent)
            for s in (1, -1):
                b.box((s * hw * 0.62, top_rear + 0.13, zw + 0.05), (0.06, 0.27, 0.16), accent)
                b.box((s * hw * 0.95, y + 0.06, zw), (0.04, 0.18, 0.40), accent)
        elif extra == "stripe":
            for s in (0.16, -0.16):
                y_f = cabin_base(car, z_front - 0.3) + 0.026
                y_b = cabin_base(car, zf0 + 0.05) + 0.026
                b.face([(s - 0.07, y_b, zf0 + 0.05), (s + 0.07, y_b, zf0 + 0.05), (s + 0.07, y_f, z_front - 0.25), (s - 0.07, y_f, z_front - 0.25)], accent, out=UP)
                b.face([(s - 0.07, roof + 0.006, zr1 + 0.05), (s + 0.07, roof + 0.006, zr1 + 0.05), (s + 0.07, roof + 0.006, zf1 - 0.05),
                        (s - 0.07, roof + 0.006, zf1 - 0.05)], accent, out=UP)
        elif extra == "roof_rack":
            for zz in (zr1 + 0.2, (zr1 + zf1) / 2, zf1 - 0.2):
                b.box((0, roof + 0.08, zz), (hwt * 2.1, 0.05, 0.06), TRIM)
            for s in (1, -1):
                b.box((s * hwt * 0.95, roof + 0.05, (zr1 + zf1) / 2), (0.06, 0.06, zf1 - zr1), TRIM)
        elif extra == "bull_bar":
            y0 = car["stations"][-1][1]
            b.box((0, y0 + 0.35, z_front + 0.14), (hw * 1.3, 0.07, 0.07), accent)
            b.box((0, y0 + 0.05, z_front + 0.14), (hw * 1.5, 0.09, 0.09), accent)
            for s in (1, -1):
                b.box((s * hw * 0.55, y0 + 0.2, z_front + 0.14), (0.07, 0.4, 0.07), accent)
        elif extra == "spare":
            y = car["stations"][0][1] + 0.35
            wheel_disc(b, (0, y, z_rear - 0.12), 0.3, 0.16)
        elif extra == "scoop":
            zc = (zf0 + z_front) / 2
            yc = cabin_base(car, zc) + 0.02
            b.box((0, yc + 0.06, zc), (0.5, 0.12, 0.6), TRIM)
            b.box((0, yc + 0.07, zc + 0.2), (0.42, 0.09, 0.2), "#0B0B0C")
        elif extra == "ducktail":
            b.box((0, top_rear + 0.04, z_rear + 0.12), (hw * 1.85, 0.07, 0.24), TRIM)
        elif extra == "side_pods":
            for s in (1, -1):
                b.box((s * (hw + 0.02), 0.52, -0.55), (0.08, 0.2, 1.1), accent)
        elif extra == "bed":
            # Open load bed behind the cabin: dark floor, painted sides, tailgate.
            zb0, zb1 = z_rear + 0.05, zr0 - 0.05
            top = car["stations"][1][2]
            b.face([(-hw * 0.88, top - 0.2, zb0), (hw * 0.88, top - 0.2, zb0), (hw * 0.88, top - 0.2, zb1), (-hw * 0.88, top - 0.2, zb1)], UNDER, out=UP)
            for s in (1, -1):
                b.box((s * hw * 0.92, top + 0.1, (zb0 + zb1) / 2), (0.1, 0.22, zb1 - zb0), paint)
            b.box((0, top + 0.1, zb0), (hw * 1.94, 0.22, 0.08), paint)
            b.box((0, top + 0.12, zb1), (hw * 1.94, 0.26, 0.08), paint)
    return b


def wheel_disc(b, centre, radius, width):
    """A spare wheel standing on the tail: a flat dark drum along z."""
    cx, cy, cz = centre
    n = 12
    ring0 = [(cx + radius * math.cos(2 * math.pi * i / n), cy + radius * math.sin(2 * math.pi * i / n), cz) for i in range(n)]
    ring1 = [(x, y, cz - width) for x, y, _ in ring0]
    b.loft([ring0, ring1], lambda r, e: TYRE if e >= 0 and r >= 0 else RIM_DARK)


def build_wheel(radius, width):
    """Tyre along x with a five-spoke rim on its +x face."""
    b = vx.MeshBuilder()
    n = 20
    hw = width / 2
    rim_r = radius * 0.68

    def pt(r, a, x):
        return (x, r * math.cos(a), r * math.sin(a))

    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        # Tread with a slight shoulder, so the silhouette is round, not a drum.
        b.face([pt(radius, a0, -hw * 0.8), pt(radius, a1, -hw * 0.8), pt(radius, a1, hw * 0.8), pt(radius, a0, hw * 0.8)], TYRE)
        for s in (1, -1):
            b.face([pt(radius, a0, s * hw * 0.8), pt(radius, a1, s * hw * 0.8), pt(radius * 0.94, a1, s * hw), pt(radius * 0.94, a0, s * hw)], TYRE)
            b.face([pt(radius * 0.94, a0, s * hw), pt(radius * 0.94, a1, s * hw), pt(rim_r, a1, s * hw), pt(rim_r, a0, s * hw)], SIDEWALL)
        # Inner face: plain dark disc.
        b.face([pt(rim_r, a0, -hw), pt(rim_r, a1, -hw), (-hw, 0, 0)], RIM_DARK)
        # Outer face: rim lip, then spokes (two segments of every four) on a dark dish.
        b.face([pt(rim_r, a0, hw), pt(rim_r, a1, hw), pt(rim_r * 0.9, a1, hw - 0.015), pt(rim_r * 0.9, a0, hw - 0.015)], RIM)
        spoke = (i % 4) < 2
        b.face([pt(rim_r * 0.9, a0, hw - 0.015), pt(rim_r * 0.9, a1, hw - 0.015), pt(rim_r * 0.25, a1, hw - 0.01), pt(rim_r * 0.25, a0, hw - 0.01)],
               RIM if spoke else RIM_DARK)
        b.face([pt(rim_r * 0.25, a0, hw - 0.01), pt(rim_r * 0.25, a1, hw - 0.01), (hw + 0.005, 0, 0)], RIM)
    return b


def build_car(key, out_dir):
    car = CARS[key]
    vx.reset_scene()
    root = vx.empty(car["name"])
    body = build_body(car).to_object("Body", parent=root)
    build_cabin(car).to_object("Cabin", parent=body)
    if car["extras"]:
        build_extras(car).to_object("Extras", parent=body)
    track, base, radius, width = car["wheel"]
    wheel_mesh = None
    for name, x, z in (("Wheel_FR", track, base), ("Wheel_FL", -track, base), ("Wheel_RR", track, -base), ("Wheel_RL", -track, -base)):
        yaw = 180.0 if x < 0 else 0.0
        obj = build_wheel(radius, width).to_object(name, parent=root, location=(x, radius, z), yaw_degrees=yaw, mesh=wheel_mesh)
        wheel_mesh = obj.data
    path = os.path.join(out_dir, "velox_" + key + ".glb")
    vx.export_glb(path)
    print("wrote", path)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        raise SystemExit("usage: blender -b -P tools/blender/cars.py -- OUT_DIR [CAR ...]")
    out_dir, keys = argv[0], argv[1:] or list(CARS)
    os.makedirs(out_dir, exist_ok=True)
    for key in keys:
        build_car(key, out_dir)


main()
