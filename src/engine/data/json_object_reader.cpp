/*
 * Turns the JSON nodes of scenes and templates into objects. buildHierarchy descends depth first,
 * while buildObject makes a single object, applies its keys and hands back its children as pairs
 * of node and path. The path grows with the descent so that an error can name the exact spot.
 * Components are created and filled through the type registry, and m_readComponents records each
 * with its path. The code after a check relies on fail not returning.
 */
#include "engine/data/json_reader.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/content_library.h"
#include "engine/data/type_registry.h"

#include <fmt/format.h>

// Objects of scene and template files: placement, components and children.

namespace velox {

using nlohmann::json;

// The pairs in children point into the JSON document, which must stay alive and unchanged until
// they have been built.
Object& JsonReader::buildObject(const json& node, Scene& scene, Transform* parent, const std::string& path,
                                std::vector<std::pair<const json*, std::string>>& children) {
    if (!node.is_object()) fail(path, "expected an object, got " + jsonTypeName(node));
    static const char* const kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};
    // Runs before anything is created, so a misspelt key fails without leaving a half-built object
    // in the scene.
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = isJsonComment(it.key());
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) fail(path + "/" + it.key(), "unknown key in an object");
    }
    Object* object = nullptr;
    if (node.contains("template")) {
        if (!node["template"].is_string()) fail(path + "/template", "expected a template file name");
        Object* root = templateRoot(node["template"].get<std::string>(), path + "/template");
        // The copy starts with the template's values, and the keys read below replace only what
        // this node names.
        object = &scene.copyHierarchy(*root, parent);
    } else {
        object = &scene.createObject("Object", parent);
    }
    Object& o = *object;
    auto str = [&](const char* key) {
        if (!node[key].is_string()) fail(path + "/" + key, "expected a string, got " + jsonTypeName(node[key]));
        return node[key].get<std::string>();
    };
    if (node.contains("name")) o.setName(str("name"));
    if (node.contains("tag")) o.setTag(str("tag"));
    if (node.contains("layer")) {
        long long layer = 0;
        if (!readInteger(node["layer"], 0, 31, layer)) fail(path + "/layer", "expected a layer 0 to 31");
        o.setLayer(static_cast<int>(layer));
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) fail(path + "/active", "expected true or false");
        o.setActive(node["active"].get<bool>());
    }
    glm::vec3 v3;
    if (node.contains("position")) {
        if (!readNumbers(node["position"], &v3[0], 3)) fail(path + "/position", "expected a list of 3 numbers");
        o.transform().setLocalPosition(v3);
    }
    if (node.contains("rotation")) {
        if (!readNumbers(node["rotation"], &v3[0], 3)) fail(path + "/rotation", "expected Euler angles in degrees [x, y, z]");
        o.transform().setLocalEulerAngles(v3);
    }
    if (node.contains("scale")) {
        const json& s = node["scale"];
        // A single number scales evenly: 2 becomes (2, 2, 2).
        if (s.is_number()) v3 = glm::vec3(s.get<float>());
        else if (!readNumbers(s, &v3[0], 3)) fail(path + "/scale", "expected a number or a list of 3 numbers");
        o.transform().setLocalScale(v3);
    }
    if (node.contains("components")) {
        const json& list = node["components"];
        if (!list.is_array()) fail(path + "/components", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string cp = fmt::format("{}/components/{}", path, i);
            const json& cj = list[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) fail(cp, "a component needs a \"type\"");
            const std::string type = cj["type"].get<std::string>();
            const TypeInfo* info = m_engine.types().find(type);
            if (!info || !info->createComponent) fail(cp + "/type", "unknown component type '" + type + "'");
            // On a template instance, a component of a type the template already has is
            // an override of its fields rather than a second component.
            Component* target = node.contains("template") ? o.getComponent(type) : nullptr;
            // Reached by plain objects and by instances whose template lacks the type. A plain
            // object that lists a type twice therefore gets two components.
            if (!target) target = &o.addComponent(info->createComponent());
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) fail(cp + "/enabled", "expected true or false");
                target->setEnabled(cj["enabled"].get<bool>());
            }
            // Passes the two keys already handled here, since they are not among the component's
            // described fields. The owner goes in as a Component pointer, which is what the field
            // accessors expect.
            readFields(cj, target, info->fields, cp, {"type", "enabled"});
            m_readComponents.emplace_back(target, cp);
        }
    }
    if (node.contains("children")) {
        const json& list = node["children"];
        if (!list.is_array()) fail(path + "/children", "expected a list");
        // Children are only collected here. The second child of the node at "/children/0" gets the
        // path "/children/0/children/1".
        for (std::size_t i = 0; i < list.size(); ++i) children.emplace_back(&list[i], fmt::format("{}/children/{}", path, i));
    }
    return o;
}

Object& JsonReader::buildHierarchy(const json& node, Scene& scene, Transform* parent, const std::string& path) {
    std::vector<std::pair<const json*, std::string>> children;
    Object& o = buildObject(node, scene, parent, path, children);
    // By now the parent has its placement and components, so each child is attached to a finished
    // object. On a template instance these children come in addition to those copied from the
    // template.
    for (const auto& [child, childPath] : children) buildHierarchy(*child, scene, &o.transform(), childPath);
    return o;
}

} // namespace velox
