"""A small model for the loader's tests: a three-level tree, a shared mesh, a coloured
material and a node with no mesh, written by Blender's own glTF exporter.

    blender -b --factory-startup -P tools/blender/fixture_model.py -- OUT.glb

Tree (game axes, metres): "Root" (empty) > "Base" (a 2 x 1 x 1 box, red, centred at
the origin) > "Arm" (a 1 m cube, green, 1.5 m to the right) > "Tip" (empty, 0.5 m up);
"Twin" (a root of its own, 3 m forward) shares the Arm's mesh.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vxmodel as vx  # noqa: E402

out = sys.argv[sys.argv.index("--") + 1]
vx.reset_scene()
root = vx.empty("Root")
base = vx.MeshBuilder()
base.box((0, 0, 0), (2, 1, 1), "#FF0000")
base_obj = base.to_object("Base", parent=root)
arm = vx.MeshBuilder()
arm.box((0, 0, 0), (1, 1, 1), "#00FF00")
arm_obj = arm.to_object("Arm", parent=base_obj, location=(1.5, 0, 0))
vx.empty("Tip", parent=arm_obj, location=(0, 0.5, 0))
vx.MeshBuilder().to_object("Twin", location=(0, 0, 3), mesh=arm_obj.data)
vx.export_glb(out)
print("wrote", out)
