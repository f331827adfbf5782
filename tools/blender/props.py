"""Track-side props, low-poly, in one .glb: each prop is a root node of its own name,
standing on the ground at its origin (game axes, metres).

    blender -b --factory-startup -P tools/blender/props.py -- OUT.glb

"Cone" (traffic cone), "TyreStack" (three tyres, red and white), "Tree_Pine",
"Tree_Round", "Barrier" (a red and white plastic block), "Marker_Board" (a distance
board on two legs), "Start_Gantry" (the bridge over the start line: pillars 15.2 m apart,
for a 12 m road between its walls, with a chequered beam 8.3 m up, high enough to leave
the sky in view of the chase cameras on the grid, and five start lights),
"Grandstand" (16 m of stepped seats under a roof, the seats facing -z), "Fence_Panel"
(4 m of catch fence on posts) and "Billboard" (a 6 m advertising board on legs, its face
toward -z).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vxmodel as vx  # noqa: E402

UP = (0, 1, 0)


def ring(radius, y, n, phase=0.0):
    return [(radius * math.cos(phase + 2 * math.pi * i / n), y, radius * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]


def frustum(b, r0, y0, r1, y1, n, colour, phase=0.0):
    """A closed tapered cylinder standing on y0 (r1 = 0 makes a cone)."""
    bottom, top = ring(r0, y0, n, phase), ring(max(r1, 0.001), y1, n, phase)
    b.loft([bottom, top], lambda r, e: colour)


def cone():
    b = vx.MeshBuilder()
    b.box((0, 0.02, 0), (0.42, 0.04, 0.42), "#1C1C1C")
    frustum(b, 0.17, 0.04, 0.12, 0.22, 12, "#F26A10")
    frustum(b, 0.12, 0.22, 0.09, 0.34, 12, "#F2F2F2")
    frustum(b, 0.09, 0.34, 0.02, 0.70, 12, "#F26A10")
    return b


def tyre_stack():
    b = vx.MeshBuilder()
    for i, colour in enumerate(("#1E1E1E", "#D82020", "#F0F0F0")):
        y0 = i * 0.26
        outer0, outer1 = ring(0.36, y0, 16), ring(0.36, y0 + 0.24, 16)
        # Each tyre: a thick ring, outer wall in the stack's colour band, top dark.
        b.loft([ring(0.30, y0 + 0.001, 16), outer0, outer1, ring(0.30, y0 + 0.239, 16)],
               lambda r, e, c=colour: c if r == 1 else "#1E1E1E")
        b.loft([ring(0.18, y0 + 0.239, 16), ring(0.18, y0 + 0.001, 16)], lambda r, e: "#0E0E0E")
    return b


def tree_pine():
    b = vx.MeshBuilder()
    frustum(b, 0.16, 0.0, 0.12, 1.0, 8, "#6B4A2B")
    for i, (r, y0, y1) in enumerate(((1.3, 0.8, 2.6), (1.0, 1.9, 3.6), (0.7, 2.9, 4.6))):
        frustum(b, r, y0, 0.0, y1, 9, ("#2E6B34", "#357A3B", "#3D8A43")[i], phase=i * 0.4)
    return b


def tree_round():
    b = vx.MeshBuilder()
    frustum(b, 0.18, 0.0, 0.14, 1.6, 8, "#6B4A2B")
    # A faceted crown: two stacked frustums and caps, like a squashed ball.
    rings = [ring(0.2, 1.3, 10), ring(1.2, 1.9, 10, 0.3), ring(1.4, 2.6, 10), ring(1.1, 3.3, 10, 0.3), ring(0.3, 3.8, 10)]
    b.loft(rings, lambda r, e: "#4E9A3A" if r % 2 else "#468C34")
    return b


def barrier():
    b = vx.MeshBuilder()
    for i in range(4):
        b.box((-0.75 + 0.5 * i, 0.4, 0), (0.5, 0.8, 0.45), "#D82020" if i % 2 == 0 else "#F0F0F0")
    return b


def marker_board():
    b = vx.MeshBuilder()
    for x in (-0.45, 0.45):
        b.box((x, 0.5, 0), (0.06, 1.0, 0.06), "#5A5A5A")
    b.box((0, 1.25, 0), (1.2, 0.6, 0.05), "#F0F0F0")
    for x in (-0.3, 0.3):
        b.box((x, 1.25, -0.03), (0.12, 0.4, 0.02), "#1A1A1A")  # the "100" seen from the road (-z)
    return b


def start_gantry():
    b = vx.MeshBuilder()
    for x in (-7.6, 7.6):
        b.box((x, 4.8, 0), (0.7, 9.6, 0.7), "#3A3D44")
        b.box((x, 0.15, 0), (1.1, 0.3, 1.1), "#8A8A8A")  # footing
    b.box((0, 9.0, 0), (16.0, 1.3, 0.7), "#1E2026")
    # The chequered band on both faces of the beam: two rows of squares.
    squares = 24
    for i in range(squares):
        x = -7.6 + 15.2 * (i + 0.5) / squares
        for row, y in enumerate((8.8, 9.2)):
            colour = "#F2F2F2" if (i + row) % 2 == 0 else "#141414"
            b.box((x, y, 0), (15.2 / squares, 0.4, 0.76), colour)
    b.box((0, 9.72, 0), (16.0, 0.14, 0.8), "#D82020")  # red top edge
    for i in range(5):  # start lights under the beam, facing the grid (-z)
        x = -1.6 + 0.8 * i
        b.box((x, 8.15, -0.1), (0.5, 0.4, 0.4), "#101010")
        b.box((x, 8.15, -0.32), (0.3, 0.26, 0.06), "#E02818")
    return b


def grandstand():
    b = vx.MeshBuilder()
    length, rows = 16.0, 6
    for r in range(rows):
        z, y = -2.55 + 0.9 * r, 0.45 * (r + 1)
        b.box((0, y / 2, z), (length, y, 0.9), "#9A9EA6")  # the concrete step
        b.box((0, y + 0.2, z + 0.15), (length - 0.4, 0.4, 0.45), "#2A62C8" if r % 2 == 0 else "#E8E8E8")  # seats
    back = -2.55 + 0.9 * rows
    b.box((0, 2.6, back), (length, 5.2, 0.3), "#6C7078")
    for x in (-7.8, 7.8):
        b.box((x, 1.5, 0.0), (0.3, 3.0, 6.0), "#6C7078")  # side walls
        b.box((x, 3.4, -2.25), (0.25, 3.0, 0.25), "#3A3D44")  # front roof posts
    b.box((0, 5.25, 0.0), (length + 0.6, 0.2, 6.0), "#D82020")  # the roof
    return b


def fence_panel():
    b = vx.MeshBuilder()
    for x in (-2.0, 2.0):
        b.box((x, 1.25, 0), (0.1, 2.5, 0.1), "#5A5D62")
    for y in (0.1, 1.25, 2.4):
        b.box((0, y, 0), (4.0, 0.06, 0.06), "#5A5D62")
    b.box((0, 1.25, 0.02), (3.9, 2.3, 0.02), "#2F4A38")  # the mesh, seen as a dark screen
    return b


def billboard():
    b = vx.MeshBuilder()
    for x in (-2.2, 2.2):
        b.box((x, 1.0, 0.05), (0.15, 2.0, 0.15), "#4A4A4A")
    b.box((0, 2.6, 0), (6.0, 2.0, 0.12), "#F0F0F0")
    b.box((0, 2.6, -0.07), (5.6, 1.6, 0.02), "#F2A516")  # the face
    b.box((-1.2, 2.6, -0.09), (2.4, 0.7, 0.02), "#1E1E1E")  # a dark band across it
    b.box((1.6, 2.6, -0.09), (1.4, 1.2, 0.02), "#D82020")
    return b


def main():
    out = sys.argv[sys.argv.index("--") + 1]
    vx.reset_scene()
    for i, (name, build) in enumerate((("Cone", cone), ("TyreStack", tyre_stack), ("Tree_Pine", tree_pine),
                                       ("Tree_Round", tree_round), ("Barrier", barrier), ("Marker_Board", marker_board),
                                       ("Start_Gantry", start_gantry), ("Grandstand", grandstand),
                                       ("Fence_Panel", fence_panel), ("Billboard", billboard))):
        # Laid out in a row so the file opens readably in Blender; the game shows each
        # prop by name in its own axes.
        build().to_object(name, location=(i * 20.0, 0, 0))
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    vx.export_glb(out)
    print("wrote", out)


main()
