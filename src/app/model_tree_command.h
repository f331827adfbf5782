#pragma once

#include <string>

namespace velox {

class Model;

/// The node tree of a model, one node per line indented two spaces under its parent;
/// a mesh node also shows its triangle count and its bounds in metres (model axes).
std::string describeModelTree(const Model& model);

/// `velox inspect FILE.glb`: prints the tree, or the loader's error (exit 1).
int runInspectCommand(const std::string& file);

} // namespace velox
