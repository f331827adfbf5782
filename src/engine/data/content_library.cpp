/*
 * Loads content files on demand and caches them under the name the caller gave, so a repeated
 * request gets the same template root, asset or model. Templates and assets are parsed by a
 * JsonReader, which receives this library and can ask it for further files; both loaders share
 * m_loading to stop cycles. A LoadError ends here, as an error string and a null result.
 */
#include "engine/data/content_library.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/json_reader.h"
#include "engine/data/type_registry.h"
#include "engine/render/model.h"

namespace velox {

ContentLibrary::ContentLibrary(Engine& engine) : m_engine(engine) {}
ContentLibrary::~ContentLibrary() = default;

// With root "content", "cars/a.json" becomes "content/cars/a.json"; an empty name, a leading slash
// or an empty root gives the name back unchanged.
std::string ContentLibrary::resolve(const std::string& file) const {
    if (file.empty() || file.front() == '/' || m_root.empty()) return file;
    return m_root + "/" + file;
}

void ContentLibrary::clear() {
    m_templates.clear();
    m_assets.clear();
    m_models.clear();
}

std::shared_ptr<const Model> ContentLibrary::model(const std::string& file, std::string& error) {
    if (auto it = m_models.find(file); it != m_models.end()) return it->second;
    auto model = loadModelFile(resolve(file), error);
    // A failure is not cached, so a later call tries the file again.
    if (model) m_models.emplace(file, model);
    return model;
}

Object* ContentLibrary::loadTemplate(const std::string& file, std::string& error) {
    if (auto it = m_templates.find(file); it != m_templates.end()) return it->second->roots().front();
    if (m_loading.count(file)) {
        error = resolve(file) + ": includes itself";
        return nullptr;
    }
    m_loading.insert(file);
    auto holder = std::make_unique<Scene>(m_engine, "template:" + file);
    holder->setPath(file);
    try {
        JsonReader reader(m_engine, *this, file, resolve(file));
        const nlohmann::json doc = reader.parseFile();
        Object& root = reader.buildHierarchy(doc, *holder, nullptr, "");
        reader.setReferenceBase(&root, nullptr);
        // References wait until the whole hierarchy stands, so that one object can refer to
        // another built after it.
        reader.resolveReferences();
        reader.validateComponents();
    } catch (const LoadError& e) {
        // Without this, the next attempt at the file would be reported as a cycle.
        m_loading.erase(file);
        error = e.what();
        return nullptr;
    }
    m_loading.erase(file);
    Object* root = holder->roots().front();
    m_templates.emplace(file, std::move(holder));
    return root;
}

std::shared_ptr<const DataAsset> ContentLibrary::loadAsset(const std::string& file, std::string& error) {
    if (auto it = m_assets.find(file); it != m_assets.end()) return it->second;
    if (m_loading.count(file)) {
        error = resolve(file) + ": refers to itself";
        return nullptr;
    }
    m_loading.insert(file);
    std::shared_ptr<DataAsset> asset;
    try {
        JsonReader reader(m_engine, *this, file, resolve(file));
        reader.allowObjectReferences(false);
        const nlohmann::json doc = reader.parseFile();
        if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) reader.fail("", "an asset needs a \"type\"");
        const std::string type = doc["type"].get<std::string>();
        const TypeInfo* info = m_engine.types().find(type);
        if (!info || !info->createAsset) reader.fail("/type", "unknown asset type '" + type + "'");
        asset = info->createAsset();
        // The field accessors take an untyped owner and expect it to have been a DataAsset
        // pointer, hence the explicit cast.
        reader.readFields(doc, static_cast<DataAsset*>(asset.get()), info->fields, "", {"type"});
        asset->setAssetPath(file);
    } catch (const LoadError& e) {
        m_loading.erase(file);
        error = e.what();
        return nullptr;
    }
    m_loading.erase(file);
    m_assets.emplace(file, asset);
    return asset;
}

} // namespace velox
