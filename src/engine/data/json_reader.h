#pragma once

// Internal to the data module: nlohmann-json is slow to compile, so only data/*.cpp
// include it.

#include "engine/data/describe.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velox {

class ContentLibrary;
class Engine;
class Object;
class Scene;
class Transform;
struct TypeInfo;

/// A data file problem; the message names the file, the JSON path and what is wrong.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads objects, components and asset fields of one file into a scene or an asset,
/// collecting references by path and resolving them once everything exists.
class JsonReader {
public:
    JsonReader(Engine& engine, ContentLibrary& content, std::string file, std::string displayPath);

    [[noreturn]] void fail(const std::string& jsonPath, const std::string& problem) const;
    const std::string& displayPath() const { return m_display; }

    /// Reads the JSON text of the file (syntax errors become LoadErrors).
    nlohmann::json parseFile() const;

    /// Builds one object node (plain or a template instance) under `parent` in `scene`.
    /// Its child nodes are appended to `children` (node, json path) for the caller.
    Object& buildObject(const nlohmann::json& node, Scene& scene, Transform* parent, const std::string& path,
                        std::vector<std::pair<const nlohmann::json*, std::string>>& children);

    /// Builds an object node and all its descendants at once, depth first.
    Object& buildHierarchy(const nlohmann::json& node, Scene& scene, Transform* parent, const std::string& path);

    /// Fills described fields from a JSON object, refusing unknown keys (except those in
    /// `reserved` and "//" comments).
    void readFields(const nlohmann::json& obj, void* owner, const std::vector<FieldInfo>& fields, const std::string& path,
                    std::initializer_list<const char*> reserved);

    /// Where paths in references start: the template's root, or the scene's roots.
    void setReferenceBase(Object* templateRoot, Scene* scene) {
        m_baseObject = templateRoot;
        m_baseScene = scene;
    }
    void allowObjectReferences(bool allow) { m_allowRefs = allow; }
    /// Points every collected reference at its object or component.
    void resolveReferences();
    /// Asks every component read from the file whether it is complete (after
    /// resolveReferences); the first that is not fails the load.
    void validateComponents() const;
    std::size_t pendingReferences() const { return m_refs.size(); }

private:
    enum class RefKind { Object, Component, BindingTarget };
    struct PendingRef {
        RefKind kind;
        void* field;
        const FieldType* type;
        std::string objectPath;
        std::string componentType;
        std::string jsonPath;
    };

    void readValue(const nlohmann::json& v, const FieldType& t, void* field, const std::string& path);
    void checkRange(const nlohmann::json& v, const FieldInfo& f, const std::string& path) const;
    void readReference(const nlohmann::json& v, const FieldType& t, void* field, const std::string& path);
    void readBinding(const nlohmann::json& v, Binding& b, const std::string& path);
    Object* resolvePath(const std::string& objectPath) const;
    Object* templateRoot(const std::string& file, const std::string& path);

    Engine& m_engine;
    ContentLibrary& m_content;
    std::string m_file;
    std::string m_display;
    Object* m_baseObject = nullptr;
    Scene* m_baseScene = nullptr;
    bool m_allowRefs = true;
    std::vector<PendingRef> m_refs;
    std::vector<std::pair<const Component*, std::string>> m_readComponents; // with their JSON paths
};

std::string jsonTypeName(const nlohmann::json& v);
/// Reads a list of exactly `n` finite numbers.
bool readNumbers(const nlohmann::json& v, float* out, std::size_t n);
/// Reads an integer in lo..hi (a JSON integer, signed or unsigned); false when it is not
/// an integer or does not fit.
bool readInteger(const nlohmann::json& v, long long lo, long long hi, long long& out);
/// The JSON path of the first number in the document that no float can hold (nothing
/// when every number fits; "" is the document itself).
std::optional<std::string> findNumberBeyondFloat(const nlohmann::json& doc);
/// Keys starting with "//" are designers' comments.
bool isJsonComment(const std::string& key);

} // namespace velox
