// The model loader (.glb files). Whatever the bytes, loading never crashes: it gives a
// model or an error naming the file, never both; and a model it gives is whole (every
// index inside its vertices, every parent and child inside the node list).
#include "engine/render/mesh.h"
#include "engine/render/model.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const auto model = velox::loadModelBytes(bytes, "fuzz.glb", error);
    if (!model) {
        if (error.rfind("fuzz.glb: ", 0) != 0) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    const int count = static_cast<int>(model->nodes.size());
    for (int i = 0; i < count; ++i) {
        const velox::ModelNode& n = model->nodes[static_cast<std::size_t>(i)];
        if (n.parent < -1 || n.parent >= count) std::abort();
        for (int c : n.children)
            if (c < 0 || c >= count || model->nodes[static_cast<std::size_t>(c)].parent != i) std::abort();
        if (n.mesh)
            for (std::uint32_t index : n.mesh->indices)
                if (index >= n.mesh->vertices.size()) std::abort();
        model->worldMatrix(i);
        model->subtreeMesh(i);
    }
    return 0;
}
