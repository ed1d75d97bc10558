/*
 * Picks a field's FieldType at compile time from its C++ type. FieldList's call operator puts the
 * table's address in a FieldRef beside the field's pointer, and visitors then reach the value
 * through the table's captureless functions without knowing the type. A table is a function-local
 * static, built on first use and shared by the fields of that type, so nothing about a single
 * field may be stored in it.
 */
#pragma once

// The one description per C++ field type that FieldList visitors interpret. Include this where a
// Fields() function is defined.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_list.h"
#include "engine/core/scene_object.h"

namespace eng {

namespace detail {

template <class T>
struct FieldTypeBuilder;

// The name is a view and isn't copied. It has to outlive the static table, which is why callers
// pass string literals.
inline FieldType Describe(FieldKind kind, std::string_view name) {
    FieldType t;
    t.kind = kind;
    t.name = name;
    return t;
}

template <FieldKind K, class T>
const FieldType& Plain(std::string_view name) {
    static const FieldType type = Describe(K, name);
    return type;
}

template <class R>
inline constexpr bool kIsRef = false;
// This also matches Ref<SceneObject> and Ref<Transform>, so FieldTypeOf must test for those two
// before it asks kIsRef.
template <class X>
inline constexpr bool kIsRef<Ref<X>> = true;

template <class T>
inline constexpr bool kIsVector = false;
template <class X>
inline constexpr bool kIsVector<std::vector<X>> = true;

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return detail::Plain<FieldKind::Bool, T>("bool");
    } else if constexpr (std::is_same_v<T, int>) {
        return detail::Plain<FieldKind::Int, T>("int");
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::Plain<FieldKind::Float, T>("float");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return detail::Plain<FieldKind::String, T>("string");
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return detail::Plain<FieldKind::Vec2, T>("vector of 2 numbers");
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return detail::Plain<FieldKind::Vec3, T>("vector of 3 numbers");
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return detail::Plain<FieldKind::Vec4, T>("colour or vector of 4 numbers");
    } else if constexpr (std::is_same_v<T, Quat>) {
        return detail::Plain<FieldKind::Quat, T>("rotation (3 Euler angles)");
    } else if constexpr (std::is_enum_v<T>) {
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::Enum, "enumeration");
            // T{} only selects the EnumNames overload. Without one, enumNames stays empty. Names
            // are found by value index, so the enumerators have to run 0, 1, 2 in the order of the
            // list.
            if constexpr (NamedEnum<T>) t.enumNames = EnumNames(T{});
            t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            // The cast checks no range: the caller must pass a value the enum really has.
            t.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
            return t;
        }();
        return type;
    } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::ObjectRef, "object reference");
            t.getObject = [](const void* p) { return static_cast<const T*>(p)->get(); };
            t.setObject = [](void* p, SceneObject* o) {
                *static_cast<T*>(p) = Ref<SceneObject>(o);
                return true;
            };
            return t;
        }();
        return type;
    } else if constexpr (std::is_same_v<T, Ref<Transform>>) {
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::TransformRef, "transform reference");
            t.getObject = [](const void* p) {
                Transform* tr = static_cast<const T*>(p)->get();
                return tr == nullptr ? nullptr : &tr->object();
            };
            // A null object clears the reference. This can't fail, since the transform comes
            // straight from the object and no component is searched for.
            t.setObject = [](void* p, SceneObject* o) {
                *static_cast<T*>(p) = o == nullptr ? Ref<Transform>() : Ref<Transform>(&o->transform());
                return true;
            };
            return t;
        }();
        return type;
    } else if constexpr (detail::kIsRef<T>) {
        using C = std::remove_cvref_t<decltype(*std::declval<T>())>;
        static_assert(std::is_base_of_v<Component, C>,
                      "Ref fields point at objects, transforms or components");
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::ComponentRef, "component reference");
            // Looked up at each call and not kept in the table, so the table may be built before C
            // is registered.
            t.componentType = [] { return ComponentRegistry::Global().NameOf(typeid(C)); };
            t.getObject = [](const void* p) {
                C* c = static_cast<const T*>(p)->get();
                return c == nullptr ? nullptr : &c->object();
            };
            // When the object has no C, the reference is cleared, not left at its old target, and
            // the result is false. A null object also clears it but counts as success.
            t.setObject = [](void* p, SceneObject* o) {
                C* c = o == nullptr ? nullptr : o->GetComponent<C>();
                *static_cast<T*>(p) = Ref<C>(c);
                return o == nullptr || c != nullptr;
            };
            t.getComponent = [](const void* p) -> Component* { return static_cast<const T*>(p)->get(); };
            // The dynamic_cast accepts C and types derived from it. A component of another type
            // clears the reference and returns false, while null clears it and returns true.
            t.setComponent = [](void* p, Component* c) {
                C* typed = dynamic_cast<C*>(c);
                *static_cast<T*>(p) = Ref<C>(typed);
                return c == nullptr || typed != nullptr;
            };
            return t;
        }();
        return type;
    } else if constexpr (detail::kIsVector<T>) {
        using E = typename T::value_type;
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::Array, "array");
            // Recurses into the element type: std::vector<std::vector<float>> gives an array of
            // arrays of float.
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            // Resizing may move the elements, so pointers obtained from `at` before it must be
            // fetched again.
            t.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
            // The index isn't checked and must be below size(). A std::vector<bool> won't compile
            // here, because its operator[] returns a proxy with no address to take.
            t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            return t;
        }();
        return type;
    } else if constexpr (FieldRecord<T>) {
        static const FieldType type = [] {
            FieldType t = detail::Describe(FieldKind::Record, "record");
            // Fields() runs only when a visitor asks, not while the table is built, so a record
            // may hold a std::vector of its own type.
            t.visitRecord = [](void* p, FieldList& f) { static_cast<T*>(p)->Fields(f); };
            return t;
        }();
        return type;
    } else {
        // The condition depends on T, so it fires only for a type that reaches this branch, such
        // as double.
        static_assert(sizeof(T) == 0, "this type can't be a content field");
    }
}

}  // namespace eng
