/*
 * Describes C++ fields and methods to the data code at run time. A describe function fills a
 * Describe with fields, each pairing a name with an accessor and a FieldType, and with operations
 * taking a variant argument. fieldTypeOf chooses the FieldType at compile time and recurses into
 * list elements and described records, so values can be resized and copied through void pointers.
 * Those pointers carry no type check, so callers must pass the kind of pointer each function
 * expects. Copies take a CloneMap, which redirects object and component references to their
 * copies.
 */
#pragma once

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/data/binding.h"
#include "engine/data/data_asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace velox {

class Object;

/// Where copies of objects and components went while a hierarchy was cloned, so that
/// references inside the copied hierarchy point at the copies.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    // A pointer that is not in the map comes back unchanged, so a reference to something outside
    // the copied hierarchy keeps its original target.
    Object* remap(Object* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* remap(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// The kind tells which optional members of FieldType are set: size, resize, at and element for
// List, the component pair for ComponentRef, setAsset for AssetRef, record for Record.
enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Curve,
    ObjectRef, ComponentRef, AssetRef, Binding, List, Record, Opaque
};

struct FieldInfo;
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

/// Everything the loader and the cloner need to know about one C++ field type.
struct FieldType {
    FieldKind kind = FieldKind::Opaque;
    std::string name; // for messages: "int", "list of Text", ...
    // Assigns rather than constructs, so both pointers must refer to live values of this exact
    // type.
    void (*copy)(const void* src, void* dst, const CloneMap& map) = nullptr;
    // ComponentRef: the referenced class.
    std::string refType;
    bool (*setComponent)(void* field, Component* c) = nullptr; // false: not of that class
    Component* (*getComponent)(const void* field) = nullptr;
    // AssetRef
    bool (*setAsset)(void* field, const std::shared_ptr<const DataAsset>& a) = nullptr;
    // List
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    // The result points into the vector's own storage: a later resize can invalidate it, and the
    // index is not checked.
    void* (*at)(void* list, std::size_t i) = nullptr;
    // Record
    const RecordInfo* record = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// Owner (a Component*, DataAsset* or record, as void*) → the field.
    std::function<void*(void*)> access;
    /// The values a data file may give a number field (or each number of a list).
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    // One finite bound is enough: range(0) leaves max infinite, yet this returns true.
    bool hasRange() const { return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity(); }
};

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Downcasts with static_cast, so the component must really be of the class that listed the
    // operation.
    std::function<void(Component&, const OpArg&)> invoke;
};

template <typename T>
const FieldType& fieldTypeOf();

namespace detail {

template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <typename T> struct IsSharedAsset : std::false_type {};
// Matches a shared_ptr to a const asset class only; a shared_ptr to a mutable one ends up as
// Opaque. T must be a complete type here, because is_base_of needs its bases.
template <typename T> struct IsSharedAsset<std::shared_ptr<const T>> : std::is_base_of<DataAsset, T> { using Asset = T; };
template <typename T, typename = void> struct HasDescribe : std::false_type {};
// Describe is only forward-declared at this point, which is enough because the call is never
// evaluated.
template <typename T> struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<Describe&>()))>> : std::true_type {};

template <typename T>
void copyPlain(const void* src, void* dst, const CloneMap&) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }

// A void pointer has to return to the type it was made from before it is cast down to C, since a
// base subobject may sit at a different address than the whole object. Component and asset owners
// therefore go through their base class, and a plain record is cast directly.
template <typename C>
void* ownerCast(void* owner) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(owner));
    else if constexpr (std::is_base_of_v<DataAsset, C>) return static_cast<C*>(static_cast<DataAsset*>(owner));
    else return static_cast<C*>(owner);
}

// References and const are stripped first, so a const std::string& parameter reports String. The
// final assert depends on T, so it fires only when an unsupported type is actually used.
template <typename T> ArgKind argKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<U, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<U, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<U, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<U, Object*>) return ArgKind::Object;
    else static_assert(sizeof(T) == 0, "bindable operations take bool, int, float, std::string or Object*");
}

// Tries the exact type first, then converts between numeric types. A float of 2.7 reaches an int
// operation as 2 and a bool operation as true.
template <typename T> T argValue(const OpArg& a) {
    using U = std::remove_cvref_t<T>;
    if (const U* v = std::get_if<U>(&a)) return *v;
    // Numbers cross over (a slider's float to an int operation and back).
    if constexpr (std::is_arithmetic_v<U>) {
        if (auto* f = std::get_if<float>(&a)) return static_cast<U>(*f);
        if (auto* i = std::get_if<int>(&a)) return static_cast<U>(*i);
        if (auto* b = std::get_if<bool>(&a)) return static_cast<U>(*b);
    }
    // An empty or mismatched argument becomes false, 0, an empty string or nullptr, and the
    // operation still runs with it.
    return U{};
}

} // namespace detail

/// Filled by a class's `static void describe(Describe&)`: its fields by their data-file
/// names and its operations that widget events can call. Calling a base class's
/// describe from a derived one lists the inherited fields too.
class Describe {
public:
    // C is deduced from the member pointer as the class declaring the member, and the accessor
    // casts the owner to that class before taking the member's address. Returning the Describe
    // lets range() follow directly.
    template <typename C, typename T>
    Describe& field(std::string name, T C::*member) {
        m_fields.push_back(FieldInfo{std::move(name), &fieldTypeOf<T>(),
                                     [member](void* owner) -> void* { return &(static_cast<C*>(detail::ownerCast<C>(owner))->*member); }});
        return *this;
    }

    /// The valid values of the field just listed, inclusive: a data file that gives it a
    /// value outside them fails to load, naming the file and the field's path.
    /// `d.field("length", &AudioClip::m_length).range(0, 600);`
    Describe& range(double min, double max = std::numeric_limits<double>::infinity()) {
        // Applies to the field listed last, even if an operation was added since; with no field
        // listed yet the assert trips.
        VELOX_ASSERT(!m_fields.empty() && min <= max);
        m_fields.back().min = min;
        m_fields.back().max = max;
        return *this;
    }

    // For methods without a parameter: the event's value is ignored.
    template <typename C>
    Describe& operation(std::string name, void (C::*fn)()) {
        m_operations.push_back(OperationInfo{std::move(name), ArgKind::None,
                                             [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    // The converted argument is a temporary that lives until the call returns, so an operation
    // taking a reference must copy what it wants to keep.
    template <typename C, typename A>
    Describe& operation(std::string name, void (C::*fn)(A)) {
        m_operations.push_back(OperationInfo{std::move(name), detail::argKindOf<A>(), [fn](Component& c, const OpArg& a) {
                                                 (static_cast<C&>(c).*fn)(detail::argValue<std::remove_cvref_t<A>>(a));
                                             }});
        return *this;
    }

    // Handed out as mutable so that the caller can move the list out, as the record case of
    // fieldTypeOf does.
    std::vector<FieldInfo>& fields() { return m_fields; }
    std::vector<OperationInfo>& operations() { return m_operations; }

private:
    std::vector<FieldInfo> m_fields;
    std::vector<OperationInfo> m_operations;
};

/// The field type for T, built once.
template <typename T>
const FieldType& fieldTypeOf() {
    // The static lives to the end of the program, so FieldInfo and list types can keep its
    // address. A record must not list a vector of itself: building its type would re-enter this
    // initialiser before it has finished.
    static const FieldType type = [] {
        FieldType t;
        // The default is plain assignment, which asset references keep, so a clone shares its
        // assets with the original. References to objects or components, bindings, lists and
        // records replace it below.
        t.copy = &detail::copyPlain<T>;
        if constexpr (std::is_same_v<T, bool>) { t.kind = FieldKind::Bool; t.name = "bool"; }
        else if constexpr (std::is_same_v<T, int>) { t.kind = FieldKind::Int; t.name = "int"; }
        else if constexpr (std::is_same_v<T, float>) { t.kind = FieldKind::Float; t.name = "float"; }
        else if constexpr (std::is_same_v<T, std::string>) { t.kind = FieldKind::String; t.name = "string"; }
        else if constexpr (std::is_same_v<T, glm::vec2>) { t.kind = FieldKind::Vec2; t.name = "vec2"; }
        else if constexpr (std::is_same_v<T, glm::vec3>) { t.kind = FieldKind::Vec3; t.name = "vec3"; }
        else if constexpr (std::is_same_v<T, glm::vec4>) { t.kind = FieldKind::Vec4; t.name = "vec4 or colour"; }
        else if constexpr (std::is_same_v<T, glm::quat>) { t.kind = FieldKind::Quat; t.name = "rotation"; }
        else if constexpr (std::is_same_v<T, Curve>) { t.kind = FieldKind::Curve; t.name = "curve"; }
        else if constexpr (std::is_same_v<T, Object*>) {
            t.kind = FieldKind::ObjectRef; t.name = "object";
            t.copy = [](const void* s, void* d, const CloneMap& m) { *static_cast<Object**>(d) = m.remap(*static_cast<Object* const*>(s)); };
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
            using C = std::remove_pointer_t<T>;
            t.kind = FieldKind::ComponentRef; t.name = C::kTypeName; t.refType = C::kTypeName;
            // The map is keyed by Component pointers, so the source is converted up for the lookup
            // and the result cast back to C.
            t.copy = [](const void* s, void* d, const CloneMap& m) {
                C* src = *static_cast<C* const*>(s);
                *static_cast<C**>(d) = src ? dynamic_cast<C*>(m.remap(static_cast<Component*>(src))) : nullptr;
            };
            t.getComponent = [](const void* f) -> Component* { return *static_cast<C* const*>(f); };
            // The field is written before the verdict: a component of another class leaves it null
            // and returns false, while passing null clears it and returns true.
            t.setComponent = [](void* f, Component* c) {
                C* typed = dynamic_cast<C*>(c);
                *static_cast<C**>(f) = typed;
                return typed != nullptr || c == nullptr;
            };
        } else if constexpr (detail::IsSharedAsset<T>::value) {
            using A = typename detail::IsSharedAsset<T>::Asset;
            t.kind = FieldKind::AssetRef; t.name = A::kTypeName; t.refType = A::kTypeName;
            // Follows the same rule as setComponent: an asset of the wrong class empties the field
            // and returns false, a null one empties it and returns true.
            t.setAsset = [](void* f, const std::shared_ptr<const DataAsset>& a) {
                auto typed = std::dynamic_pointer_cast<const A>(a);
                *static_cast<std::shared_ptr<const A>*>(f) = typed;
                return typed != nullptr || a == nullptr;
            };
        } else if constexpr (std::is_same_v<T, Binding>) {
            t.kind = FieldKind::Binding; t.name = "binding";
            // Two pointers may need redirecting, the target and an object given as the fixed
            // argument; the type name and operation stay as they are.
            t.copy = [](const void* s, void* d, const CloneMap& m) {
                auto& dst = *static_cast<Binding*>(d);
                dst = *static_cast<const Binding*>(s);
                dst.target = m.remap(dst.target);
                if (auto* o = std::get_if<Object*>(&dst.arg)) *o = m.remap(*o);
            };
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            // The element type must be known before the name is put together; a vector of vectors
            // of int is called "list of list of int".
            t.kind = FieldKind::List; t.element = &fieldTypeOf<E>(); t.name = "list of " + t.element->name;
            t.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
            t.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            // Needs real element addresses, so a std::vector<bool>, which packs its bits, cannot
            // be used as a field.
            t.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            t.copy = [](const void* s, void* d, const CloneMap& m) {
                const T& src = *static_cast<const T*>(s);
                T& dst = *static_cast<T*>(d);
                // Resizing first gives each element copy a live destination; surplus old elements
                // are dropped, and an empty source empties the list.
                dst.resize(src.size());
                const FieldType& e = fieldTypeOf<E>();
                for (std::size_t i = 0; i < src.size(); ++i) e.copy(&src[i], &dst[i], m);
            };
        } else if constexpr (detail::HasDescribe<T>::value) {
            // Static so that t.record stays valid and the copy lambda can use it without a
            // capture, which would stop it from converting to a plain function pointer.
            static RecordInfo info = [] {
                Describe d;
                T::describe(d);
                return RecordInfo{"record", std::move(d.fields())};
            }();
            t.kind = FieldKind::Record; t.name = "record"; t.record = &info;
            // Only listed fields are copied: a member that describe leaves out keeps the
            // destination's value. The const_cast is needed because accessors take a mutable
            // owner, but the source is only read.
            t.copy = [](const void* s, void* d, const CloneMap& m) {
                for (const FieldInfo& f : info.fields)
                    f.type->copy(f.access(const_cast<void*>(s)), f.access(d), m);
            };
        } else {
            // Any other copyable value: copied with its object, not read from data files.
            t.kind = FieldKind::Opaque; t.name = "runtime value";
        }
        return t;
    }();
    return type;
}

} // namespace velox
