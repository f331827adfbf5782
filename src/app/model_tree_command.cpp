/*
 * Prints a model file's node hierarchy as indented text. runInspectCommand loads the file and
 * writes the text to stdout, or the loader's message to stderr; describeModelTree starts one
 * recursive walk per root.
 */
#include "app/model_tree_command.h"

#include "engine/render/model.h"

#include <fmt/format.h>

#include <cstdio>

namespace velox {

namespace {

// Appends the node's line, then its children one level deeper, so parents come before children. A
// node at depth 2 is indented by four spaces.
void describeNode(const Model& model, int index, int depth, std::string& out) {
    const ModelNode& node = model.nodes[static_cast<std::size_t>(index)];
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.name.empty() ? fmt::format("(node {})", index) : node.name;
    glm::vec3 lo, hi;
    // lo and hi hold values only when this returns true, so they are not read otherwise.
    if (model.meshBounds(index, lo, hi))
        out += fmt::format("  {} triangles  x {:.2f}..{:.2f}  y {:.2f}..{:.2f}  z {:.2f}..{:.2f} m", node.triangles, lo.x, hi.x, lo.y, hi.y,
                           lo.z, hi.z);
    out += '\n';
    for (int c : node.children) describeNode(model, c, depth + 1, out);
}

} // namespace

std::string describeModelTree(const Model& model) {
    std::string out;
    for (int r : model.roots) describeNode(model, r, 0, out);
    return out;
}

int runInspectCommand(const std::string& file) {
    std::string error;
    auto model = loadModelFile(file, error);
    if (!model) {
        std::fprintf(stderr, "velox: %s\n", error.c_str());
        return 1;
    }
    std::fputs(describeModelTree(*model).c_str(), stdout);
    return 0;
}

} // namespace velox
