"""Shared helpers for Velox's model scripts (run inside Blender: blender -b -P ...).

Geometry is written in the game's axes, metres: x to the car's right, y up, z forward,
ground at y = 0. `to_blender` turns that into Blender's axes so that Blender's glTF
exporter (+Y up) writes a file the game reads back in its own axes.
"""
import math

import bmesh
import bpy

_materials = {}


def to_blender(p):
    x, y, z = p
    return (-x, -z, y)


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()  # the old scene's materials are gone


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def material(hex_colour):
    """A plain material of this on-screen colour ("#RRGGBB"), shared by name."""
    if hex_colour in _materials:
        return _materials[hex_colour]
    rgb = [int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]
    mat = bpy.data.materials.new("C" + hex_colour[1:].upper())
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = [srgb_to_linear(c) for c in rgb] + [1.0]
    bsdf.inputs["Roughness"].default_value = 0.6
    _materials[hex_colour] = mat
    return mat


class MeshBuilder:
    """Faces in game axes, each with a colour; becomes one Blender object."""

    def __init__(self):
        self.verts = []
        self.faces = []  # (vertex indices, colour, outward direction or None)

    def v(self, p):
        self.verts.append(tuple(p))
        return len(self.verts) - 1

    def face(self, points, colour, out=None):
        """A face; `out` (a direction in game axes) says which way a lone face looks.
        Faces of closed shells need none: they are turned outward together."""
        self.faces.append(([self.v(p) for p in points], colour, out))

    def box(self, centre, size, colour):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        for quad in ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)):
            self.face([c[i] for i in quad], colour)

    def loft(self, rings, colour_of):
        """Joins rings of points (same count each, in order around) with quads and caps
        both ends. colour_of(ring_index, edge_index) gives each quad's colour; caps use
        colour_of(-1, 0) and colour_of(len(rings) - 1, -1)."""
        n = len(rings[0])
        for r in range(len(rings) - 1):
            a, b = rings[r], rings[r + 1]
            for e in range(n):
                q = [a[e], a[(e + 1) % n], b[(e + 1) % n], b[e]]
                if _area(q) > 1e-7:
                    self.face(q, colour_of(r, e))
        self.face(list(reversed(rings[0])), colour_of(-1, 0))
        self.face(rings[-1], colour_of(len(rings) - 1, -1))

    def to_object(self, name, parent=None, location=(0, 0, 0), yaw_degrees=0.0, mesh=None):
        """The Blender object (or one sharing `mesh`), placed in game axes."""
        if mesh is None:
            mesh = bpy.data.meshes.new(name)
            colours = sorted({c for _, c, _ in self.faces})
            for c in colours:
                mesh.materials.append(material(c))
            bm = bmesh.new()
            bverts = [bm.verts.new(to_blender(p)) for p in self.verts]
            hinted = []
            for idx, c, out in self.faces:
                try:
                    f = bm.faces.new([bverts[i] for i in idx])
                except ValueError:
                    continue  # the same face twice
                f.material_index = colours.index(c)
                f.smooth = False
                if out is not None:
                    hinted.append((f, to_blender(out)))
            bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-5)
            bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
            for f, out in hinted:
                if f.is_valid:
                    f.normal_update()
                    if sum(f.normal[i] * out[i] for i in range(3)) < 0:
                        f.normal_flip()
            bm.to_mesh(mesh)
            bm.free()
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.parent = parent
        obj.location = to_blender(location)
        obj.rotation_euler = (0, 0, math.radians(yaw_degrees))  # yaw about the game's up
        return obj


def empty(name, parent=None, location=(0, 0, 0)):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.parent = parent
    obj.location = to_blender(location)
    return obj


def export_glb(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_materials="EXPORT", export_cameras=False, export_lights=False,
                              export_extras=False, export_animations=False)


def _area(q):
    # Twice the area of a planar-ish quad: skips the zero-width quads of pinched rings.
    ax, ay, az = (q[2][i] - q[0][i] for i in range(3))
    bx, by, bz = (q[3][i] - q[1][i] for i in range(3))
    cx, cy, cz = ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx
    return math.sqrt(cx * cx + cy * cy + cz * cz)
