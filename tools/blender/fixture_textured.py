"""A second loader fixture in the shape most Blender models take: a UV-mapped cube with
a vertex colour layer, a smooth-shaded part and an image texture packed into the file.

    blender -b --factory-startup -P tools/blender/fixture_textured.py -- OUT.glb

The loader reads its geometry, normals and vertex colours (textures are kept but not
decoded); what matters is that an ordinary export loads.
"""
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vxmodel as vx  # noqa: E402

out = sys.argv[sys.argv.index("--") + 1]
vx.reset_scene()
bpy.ops.mesh.primitive_cube_add(size=1.0)
cube = bpy.context.active_object
cube.name = "Crate"
mesh = cube.data
# A vertex colour layer: every corner half grey as seen on screen.
colours = mesh.color_attributes.new(name="Col", type="BYTE_COLOR", domain="CORNER")
for c in colours.data:
    c.color_srgb = (0.5, 0.5, 0.5, 1.0)
# A tiny image, packed, on the material's base colour.
image = bpy.data.images.new("Checker", width=4, height=4)
image.pixels = [v for i in range(16) for v in ((1, 1, 1, 1) if (i + i // 4) % 2 else (0.2, 0.2, 0.2, 1))]
image.pack()
mat = bpy.data.materials.new("Crate")
mat.use_nodes = True
tex = mat.node_tree.nodes.new("ShaderNodeTexImage")
tex.image = image
mat.node_tree.links.new(tex.outputs["Color"], mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"])
mesh.materials.append(mat)
# A smooth-shaded sphere under the cube, for shared vertex normals.
bpy.ops.mesh.primitive_uv_sphere_add(segments=8, ring_count=4, radius=0.3, location=(0, 0, 1))
ball = bpy.context.active_object
ball.name = "Ball"
bpy.ops.object.shade_smooth()
ball.parent = cube
bpy.ops.export_scene.gltf(filepath=out, export_format="GLB", export_colors=True, export_apply=True)
print("wrote", out)
