/*
 * Turns JSON into engine data by walking runtime field descriptions and writing through raw field
 * addresses; the first problem throws a LoadError with file, JSON path and cause. readFields
 * matches keys to descriptions, readValue converts by kind, and lists and records recurse through
 * these two. Templates and assets are fetched on the spot, while paths to scene objects are queued
 * in m_refs together with the address of the field to fill. The caller sets the reference base,
 * builds the objects, then runs resolveReferences and after it validateComponents. Fields that
 * were read must stay at their addresses until the references are resolved.
 */
#include "engine/data/json_reader.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/content_library.h"
#include "engine/data/type_registry.h"
#include "engine/core/colour.h"
#include "engine/core/regular_file.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace velox {

using nlohmann::json;

// The length is checked before anything is written, so a caller can try one length and then
// another on the same buffer, as the curve keys do with 4 and then 2. A bad entry further on
// returns false with the earlier numbers already in out.
bool readNumbers(const json& v, float* out, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Searching backwards from position 0 can match just at the start, which makes this a prefix test:
// "//note" is a comment, "a//b" is an ordinary key.
bool isJsonComment(const std::string& key) { return key.rfind("//", 0) == 0; }

bool readInteger(const json& v, long long lo, long long hi, long long& out) {
    // Non-negative integers arrive unsigned: compared before narrowing, so 2^64-1 is
    // too large rather than -1.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // A negative hi is handled first, because cast to unsigned it would become a huge bound.
        // With hi = 2147483647, the value 2147483648 stops here and out keeps its old content.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return false;
        // From here on out is assigned before the remaining bounds are tested, so its value counts
        // only when the result is true.
        out = static_cast<long long>(u);
        return out >= lo;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return out >= lo && out <= hi;
}

// Depth-first search that builds the path on the way back up: the offending number returns an
// empty string and each enclosing level puts its own index or key in front. For {"a": [1, 1e39]}
// the number gives "", the list "/1" and the object "/a/1". Test the optional itself, since an
// empty string is a hit.
std::optional<std::string> findNumberBeyondFloat(const json& doc) {
    // Every number of a data file lands in a float or an int; a float beyond the float
    // range would silently become infinity.
    if (doc.is_number_float()) {
        const double d = doc.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::string();
    } else if (doc.is_array()) {
        for (std::size_t i = 0; i < doc.size(); ++i)
            if (auto at = findNumberBeyondFloat(doc[i])) return fmt::format("/{}{}", i, *at);
    } else if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (auto at = findNumberBeyondFloat(it.value())) return "/" + it.key() + *at;
    }
    return std::nullopt;
}


// The results carry their own article so that they fit straight into "expected ..., got ..."
// messages.
std::string jsonTypeName(const json& v) {
    switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
    }
}

JsonReader::JsonReader(Engine& engine, ContentLibrary& content, std::string file, std::string displayPath)
    : m_engine(engine), m_content(content), m_file(std::move(file)), m_display(std::move(displayPath)) {}

// Does not return, and callers build on that: code after a failed check may assume the check
// passed. What was written before the throw is not rolled back.
void JsonReader::fail(const std::string& jsonPath, const std::string& problem) const {
    throw LoadError(fmt::format("{}: {}: {}", m_display, jsonPath.empty() ? "/" : jsonPath, problem));
}

json JsonReader::parseFile() const {
    std::string text, problem;
    switch (readRegularFile(m_content.resolve(m_file), text, problem)) {
    case FileRead::Read: break;
    case FileRead::Missing: throw LoadError(fmt::format("{}: cannot be read (missing file?)", m_display));
    case FileRead::Refused: throw LoadError(fmt::format("{}: {}", m_display, problem));
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors and number literals beyond a double (out_of_range) alike; the
        // library's message carries the line and column.
        std::string what = e.what();
        // The library starts its messages with a bracketed identifier; the text after the first "]
        // " is what remains useful to someone editing the file.
        const auto at = what.find("] ");
        throw LoadError(fmt::format("{}: not valid JSON: {}", m_display, at == std::string::npos ? what : what.substr(at + 2)));
    }
    // A literal such as 1e39 is a valid double and gets past the parser. Refusing it here for the
    // whole document is what lets readValue narrow a Float field without a check of its own.
    if (auto at = findNumberBeyondFloat(doc)) fail(*at, "number out of float range");
    return doc;
}


// The loop runs over the keys of the JSON, not over the descriptions, so a field the file does not
// mention keeps the value it had. owner must be the object that the fields describe, because their
// access functions turn it into raw addresses.
void JsonReader::readFields(const json& obj, void* owner, const std::vector<FieldInfo>& fields, const std::string& path,
                            std::initializer_list<const char*> reserved) {
    if (!obj.is_object()) fail(path, "expected an object, got " + jsonTypeName(obj));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        if (isJsonComment(key)) continue;
        bool skip = false;
        for (const char* r : reserved) skip = skip || key == r;
        if (skip) continue;
        const FieldInfo* f = nullptr;
        for (const auto& candidate : fields)
            if (candidate.name == key) f = &candidate;
        if (!f) fail(path + "/" + key, "unknown field");
        readValue(it.value(), *f->type, f->access(owner), path + "/" + key);
        // The value is already stored when its range is checked. That order lets readValue report
        // a wrong type first, and a value out of range still ends the load through the exception.
        if (f->hasRange()) checkRange(it.value(), *f, path + "/" + key);
    }
}

// A range on a list or vector applies to its entries one by one: with 0 to 1, [0.5, 3] fails at
// the path ending in "/1".
void JsonReader::checkRange(const json& v, const FieldInfo& f, const std::string& path) const {
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) checkRange(v[i], f, fmt::format("{}/{}", path, i));
        return;
    }
    // Values without a number, such as null or a colour string, have nothing to compare and pass.
    if (!v.is_number()) return;
    const double d = v.get<double>();
    if (d >= f.min && d <= f.max) return;
    // An infinite maximum means there is just a lower bound, so the message leaves the upper one
    // out.
    if (f.max == std::numeric_limits<double>::infinity()) fail(path, fmt::format("must be at least {}, got {}", f.min, d));
    fail(path, fmt::format("must be from {} to {}, got {}", f.min, f.max, d));
}

// field must point at an object of the type that t.kind stands for; the casts below are unchecked,
// and a mismatch would overwrite unrelated memory.
void JsonReader::readValue(const json& v, const FieldType& t, void* field, const std::string& path) {
    auto expected = [&](const std::string& what) { fail(path, "expected " + what + ", got " + jsonTypeName(v)); };
    switch (t.kind) {
    case FieldKind::Bool:
        if (!v.is_boolean()) expected("true or false");
        *static_cast<bool*>(field) = v.get<bool>();
        break;
    case FieldKind::Int: {
        // The library counts signed and unsigned integers alike here, but a literal written as 3.0
        // is a float and is refused. The range test comes separately so that 3000000000 is
        // reported as out of range and not as a wrong type.
        if (!v.is_number_integer()) expected("an integer");
        long long n = 0;
        if (!readInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) fail(path, "integer out of range");
        *static_cast<int*>(field) = static_cast<int>(n);
        break;
    }
    case FieldKind::Float:
        if (!v.is_number()) expected("a number");
        *static_cast<float*>(field) = v.get<float>();
        break;
    case FieldKind::String:
        if (!v.is_string()) expected("a string");
        *static_cast<std::string*>(field) = v.get<std::string>();
        break;
    case FieldKind::Vec2:
        if (!readNumbers(v, &(*static_cast<glm::vec2*>(field))[0], 2)) expected("a list of 2 numbers");
        break;
    case FieldKind::Vec3:
        if (!readNumbers(v, &(*static_cast<glm::vec3*>(field))[0], 3)) expected("a list of 3 numbers");
        break;
    // Three forms are accepted: a colour string, four numbers, or three numbers with the last
    // component filled in, so [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
    case FieldKind::Vec4: {
        auto& out = *static_cast<glm::vec4*>(field);
        if (v.is_string()) {
            if (!parseColour(v.get<std::string>(), out)) fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        } else if (v.is_array() && v.size() == 3) {
            if (!readNumbers(v, &out[0], 3)) expected("a list of 3 or 4 numbers");
            out.w = 1;
        } else if (!readNumbers(v, &out[0], 4)) {
            expected("a list of 4 numbers or a colour \"#RRGGBBAA\"");
        }
        break;
    }
    case FieldKind::Quat: {
        glm::vec3 euler;
        if (!readNumbers(v, &euler[0], 3)) expected("Euler angles in degrees [x, y, z]");
        *static_cast<glm::quat*>(field) = Transform::quatFromEuler(euler);
        break;
    }
    case FieldKind::Curve: {
        // A curve is either a bare list of keys or an object with "keys" and an optional "linear";
        // keys points at the list in both cases, so one loop serves them.
        const json* keys = &v;
        bool linear = false;
        if (v.is_object()) {
            if (!v.contains("keys")) fail(path, "a curve needs \"keys\"");
            keys = &v["keys"];
            if (v.contains("linear")) {
                if (!v["linear"].is_boolean()) fail(path + "/linear", "expected true or false");
                linear = v["linear"].get<bool>();
            }
        }
        if (!keys->is_array()) expected("a list of [time, value] keys");
        std::vector<Curve::Key> full;
        // Both lists are filled because the form is not settled until the last key is seen. A
        // single four-number key selects full, where two-number keys have zero tangents and linear
        // has no effect; otherwise the points go to Curve::fromPoints with linear.
        std::vector<std::pair<float, float>> points;
        bool withTangents = false;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const json& k = (*keys)[i];
            float n[4] = {0, 0, 0, 0};
            if (readNumbers(k, n, 4)) {
                withTangents = true;
                full.push_back({n[0], n[1], n[2], n[3]});
            } else if (readNumbers(k, n, 2)) {
                points.emplace_back(n[0], n[1]);
                full.push_back({n[0], n[1], 0, 0});
            } else {
                fail(fmt::format("{}/{}", path, i), "expected [time, value] or [time, value, inTangent, outTangent]");
            }
        }
        *static_cast<Curve*>(field) = withTangents ? Curve(full) : Curve::fromPoints(points, linear);
        break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        readReference(v, t, field, path);
        break;
    case FieldKind::AssetRef: {
        if (v.is_null()) {
            t.setAsset(field, nullptr);
            break;
        }
        std::string file;
        if (v.is_string()) file = v.get<std::string>();
        else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) file = v["asset"].get<std::string>();
        else expected("an asset file name");
        std::string error;
        auto asset = m_content.loadAsset(file, error);
        if (!asset) fail(path, "asset '" + file + "': " + error);
        // setAsset reports false when the loaded asset is not of the type the field holds, so a
        // file that loads well can still be refused here.
        if (!t.setAsset(field, asset)) fail(path, fmt::format("asset '{}' is a {}, not a {}", file, asset->typeName(), t.refType));
        break;
    }
    case FieldKind::Binding:
        readBinding(v, *static_cast<Binding*>(field), path);
        break;
    case FieldKind::List: {
        if (!v.is_array()) expected("a list");
        // The list gets its final size before an element is read. References inside the elements
        // are queued by address, and a later resize could move the elements and leave those
        // addresses dangling.
        t.resize(field, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) readValue(v[i], *t.element, t.at(field, i), fmt::format("{}/{}", path, i));
        break;
    }
    case FieldKind::Record:
        readFields(v, field, t.record->fields, path, {});
        break;
    case FieldKind::Opaque:
        fail(path, "this field is set by the game, not by data files");
    }
}

// Turns a failed template load into a LoadError at the given path, so callers can use the result
// without a null check.
Object* JsonReader::templateRoot(const std::string& file, const std::string& path) {
    std::string error;
    Object* root = m_content.loadTemplate(file, error);
    if (!root) fail(path, "template '" + file + "': " + error);
    return root;
}

// Handles null, "template" and "ref" in that order, so a template wins when both keys are present.
// A template is loaded and stored at once; a "ref" path is queued, because its object may come
// later in the file.
void JsonReader::readReference(const json& v, const FieldType& t, void* field, const std::string& path) {
    const bool component = t.kind == FieldKind::ComponentRef;
    if (v.is_null()) {
        if (component) t.setComponent(field, nullptr);
        else *static_cast<Object**>(field) = nullptr;
        return;
    }
    if (!v.is_object() || (!v.contains("ref") && !v.contains("template")))
        fail(path, "expected {\"ref\": \"Path/To/Object\"} or {\"template\": \"file.json\"}, got " + jsonTypeName(v));
    // The field's own type is the default filter, and an optional "component" key names a
    // different class to look for.
    std::string componentType = component ? t.refType : "";
    if (v.contains("component")) {
        if (!v["component"].is_string()) fail(path + "/component", "expected a class name");
        componentType = v["component"].get<std::string>();
    }
    if (v.contains("template")) {
        if (!v["template"].is_string()) fail(path + "/template", "expected a template file name");
        Object* root = templateRoot(v["template"].get<std::string>(), path);
        if (!component) {
            *static_cast<Object**>(field) = root;
            return;
        }
        // When the wanted type is the field's own, setComponent decides which components fit, by
        // returning false for the others. A different name must equal the component's type name
        // and also be accepted by the field. The first fit wins.
        for (const auto& c : root->components())
            if ((componentType == t.refType || componentType == c->typeName()) && t.setComponent(field, c.get())) return;
        fail(path, fmt::format("template '{}' has no {}", v["template"].get<std::string>(), componentType));
    }
    if (!v["ref"].is_string()) fail(path + "/ref", "expected an object path");
    if (!m_allowRefs) fail(path, "data assets cannot refer to scene objects; use {\"template\": …}");
    // Queues the field's address and a pointer to its type description; both must outlive the wait
    // for resolveReferences.
    m_refs.push_back({component ? RefKind::Component : RefKind::Object, field, &t, v["ref"].get<std::string>(), componentType, path});
}

// Checks the call against the registered class and operation while loading, so a misspelt name
// fails here and not when the binding is invoked. The address of b is queued for the target, so b
// must not move before the references are resolved.
void JsonReader::readBinding(const json& v, Binding& b, const std::string& path) {
    if (!v.is_object() || !v.contains("call") || !v["call"].is_string())
        fail(path, "expected {\"call\": \"Class.Operation\", \"target\": \"Path\", \"arg\": …}");
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "call" && it.key() != "target" && it.key() != "arg" && !isJsonComment(it.key()))
            fail(path + "/" + it.key(), "unknown key in a binding");
    const std::string call = v["call"].get<std::string>();
    // The split is at the first dot: "Door.Open" gives class "Door" and operation "Open".
    const auto dot = call.find('.');
    if (dot == std::string::npos) fail(path + "/call", "expected \"Class.Operation\", got \"" + call + "\"");
    const std::string typeName = call.substr(0, dot);
    const std::string opName = call.substr(dot + 1);
    const TypeInfo* info = m_engine.types().find(typeName);
    if (!info) fail(path + "/call", "unknown class '" + typeName + "'");
    const OperationInfo* op = info->operation(opName);
    if (!op) fail(path + "/call", fmt::format("class '{}' has no bindable operation '{}'", typeName, opName));
    b.typeName = typeName;
    b.operation = op;
    // Without "arg" the binding passes on the value supplied by the event when it is invoked.
    b.hasArg = v.contains("arg");
    if (b.hasArg) {
        const json& a = v["arg"];
        const std::string ap = path + "/arg";
        switch (op->arg) {
        // No break is needed, as fail throws.
        case ArgKind::None: fail(ap, opName + " takes no argument");
        case ArgKind::Bool:
            if (!a.is_boolean()) fail(ap, opName + " takes true or false, got " + jsonTypeName(a));
            b.arg = a.get<bool>();
            break;
        case ArgKind::Int:
            if (!a.is_number_integer()) fail(ap, opName + " takes an integer, got " + jsonTypeName(a));
            if (long long n = 0; readInteger(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
                b.arg = static_cast<int>(n);
            else
                fail(ap, "integer out of range");
            break;
        case ArgKind::Float:
            if (!a.is_number()) fail(ap, opName + " takes a number, got " + jsonTypeName(a));
            b.arg = a.get<float>();
            break;
        case ArgKind::String:
            if (!a.is_string()) fail(ap, opName + " takes a string, got " + jsonTypeName(a));
            b.arg = a.get<std::string>();
            break;
        case ArgKind::Object:
            // The variant must hold an Object* before std::get can hand out its address. A "ref"
            // is filled in through that address later, so b.arg must not change type in between.
            b.arg = static_cast<Object*>(nullptr);
            if (!a.is_null()) readReference(a, fieldTypeOf<Object*>(), &std::get<Object*>(b.arg), ap);
            break;
        }
    }
    if (!v.contains("target")) fail(path, "a binding needs a \"target\" object");
    const json& target = v["target"];
    std::string targetPath;
    if (target.is_string()) targetPath = target.get<std::string>();
    else if (target.is_object() && target.contains("ref") && target["ref"].is_string()) targetPath = target["ref"].get<std::string>();
    else fail(path + "/target", "expected an object path");
    // The entry has no field type; its componentType slot carries the class that the target object
    // must have.
    m_refs.push_back({RefKind::BindingTarget, &b, nullptr, targetPath, typeName, path + "/target"});
}

// Has to run after resolveReferences, since until then queued reference fields are not yet filled
// and a component could look incomplete.
void JsonReader::validateComponents() const {
    for (const auto& [component, path] : m_readComponents)
        if (std::string problem = component->validateLoaded(); !problem.empty()) fail(path, problem);
}

// A template root takes precedence over a scene, and paths then start below that root. In a scene
// the first part of the path names a root object: "House/Door/Handle" looks for a root "House" and
// then for "Door/Handle" beneath it.
Object* JsonReader::resolvePath(const std::string& objectPath) const {
    if (m_baseObject) {
        Transform* t = m_baseObject->transform().find(objectPath);
        return t ? &t->object() : nullptr;
    }
    if (!m_baseScene) return nullptr;
    const auto slash = objectPath.find('/');
    const std::string first = objectPath.substr(0, slash);
    for (Object* root : m_baseScene->roots()) {
        // Roots may share a name, so a root without the rest of the path does not end the search;
        // the next one with that name is tried.
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform().find(objectPath.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

// Writes the queued targets into their fields once the objects exist. The first path that finds
// nothing throws, leaving later entries unresolved.
void JsonReader::resolveReferences() {
    for (const PendingRef& r : m_refs) {
        Object* o = resolvePath(r.objectPath);
        if (!o) fail(r.jsonPath, "no object at '" + r.objectPath + "'");
        switch (r.kind) {
        case RefKind::Object:
            *static_cast<Object**>(r.field) = o;
            break;
        case RefKind::Component: {
            bool found = false;
            for (const auto& c : o->components()) {
                // The same matching rule as for templates in readReference: the field's own type
                // lets setComponent choose, another name must match exactly.
                if (r.componentType != r.type->refType && r.componentType != c->typeName()) continue;
                if (r.type->setComponent(r.field, c.get())) {
                    found = true;
                    break;
                }
            }
            if (!found) fail(r.jsonPath, fmt::format("'{}' has no {}", r.objectPath, r.componentType));
            break;
        }
        case RefKind::BindingTarget:
            // The component is looked up here just to prove that it exists. The binding stores the
            // object, and Binding::invoke finds the component again at each call.
            if (!o->getComponent(r.componentType))
                fail(r.jsonPath, fmt::format("'{}' has no {} to call", r.objectPath, r.componentType));
            static_cast<Binding*>(r.field)->target = o;
            break;
        }
    }
    // Drops the raw field addresses, so a second call cannot write through them.
    m_refs.clear();
}

} // namespace velox
