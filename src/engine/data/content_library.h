#pragma once

#include "engine/data/data_asset.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace velox {

class Engine;
class Model;
class Object;
class Scene;

/// The designer data under the content folder: templates (ready-made objects such as a
/// car or a HUD canvas, each held in a dormant scene) and data assets, each loaded once
/// and shared.
class ContentLibrary {
public:
    explicit ContentLibrary(Engine& engine);
    ~ContentLibrary();

    void setRoot(std::string dir) { m_root = std::move(dir); }
    const std::string& root() const { return m_root; }
    /// Full path of a content file given relative to the content folder.
    std::string resolve(const std::string& file) const;

    /// The root object of a template file, loading it on first use. On error returns
    /// nullptr and sets `error` to a message naming the file, the JSON path and the
    /// problem.
    Object* loadTemplate(const std::string& file, std::string& error);
    std::shared_ptr<const DataAsset> loadAsset(const std::string& file, std::string& error);
    template <typename T>
    std::shared_ptr<const T> asset(const std::string& file, std::string& error) {
        auto a = loadAsset(file, error);
        auto typed = std::dynamic_pointer_cast<const T>(a);
        if (a && !typed) error = file + ": is a " + a->typeName() + ", not a " + T::kTypeName;
        return typed;
    }
    /// A 3D model (.glb), loaded on first use and shared; nullptr and `error` (the file
    /// and what is wrong with it) when it cannot be read.
    std::shared_ptr<const Model> model(const std::string& file, std::string& error);
    /// Forgets everything loaded (tests that rewrite files).
    void clear();

private:
    Engine& m_engine;
    std::string m_root = "content";
    std::map<std::string, std::unique_ptr<Scene>> m_templates;
    std::map<std::string, std::shared_ptr<const DataAsset>> m_assets;
    std::map<std::string, std::shared_ptr<const Model>> m_models;
    std::set<std::string> m_loading; // files being loaded, to refuse include cycles
};

} // namespace velox
