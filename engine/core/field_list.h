#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {

class Component;
class SceneObject;
class Transform;
class FieldList;

// How a field's value is laid out, described once per C++ type. Loading, copying with re-linking,
// the content checker and dumps all interpret this one description.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Enum,
    ObjectRef,     // Ref<SceneObject>: an object in the same file, or a template file
    TransformRef,  // Ref<Transform>
    ComponentRef,  // Ref<T> with T a component type
    Record,        // a plain struct with Fields(FieldList&)
    Array,         // std::vector of any of these
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string_view name;  // for messages: "int", "Ref<Enemy>", "array of Levels"
    // Enum: names by value index (may be empty), and the value as int.
    std::span<const std::string_view> enumNames;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    // ObjectRef / TransformRef / ComponentRef: the referenced object, and assignment that
    // returns false when the target has no component of the wanted type.
    SceneObject* (*getObject)(const void*) = nullptr;
    bool (*setObject)(void*, SceneObject*) = nullptr;
    std::string_view (*componentType)() = nullptr;  // ComponentRef: the registered type name wanted
    // ComponentRef: the exact component, so a copy can re-link to the matching one of several of
    // the same type on an object. The setter returns false when the component is of another type.
    Component* (*getComponent)(const void*) = nullptr;
    bool (*setComponent)(void*, Component*) = nullptr;
    // Record.
    void (*visitRecord)(void*, FieldList&) = nullptr;
    // Array.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
};

struct FieldRef {
    void* ptr;
    const FieldType* type;
};

// A named message handler: one optional argument, checked against the sender's value.
struct MessageHandler {
    const std::type_info* argType;  // nullptr when the handler takes no argument
    std::function<void(const std::any&)> call;
};

template <class T>
const FieldType& FieldTypeOf();

// The visitor every component and record declares its fields to, once, in Fields(). What the
// visit does (load, copy, check, dump, find a message handler) is the visitor's business.
class FieldList {
  public:
    virtual ~FieldList() = default;

    template <class T>
    void operator()(std::string_view name, T& field) {
        OnField(name, FieldRef{static_cast<void*>(&field), &FieldTypeOf<T>()});
    }

    template <class C, class A>
    void Message(std::string_view name, C* self, void (C::*method)(A)) {
        if (!WantsMessage(name)) return;
        using Arg = std::remove_cvref_t<A>;
        OnMessage(name, MessageHandler{&typeid(Arg), [self, method](const std::any& a) {
                                           (self->*method)(std::any_cast<const Arg&>(a));
                                       }});
    }
    template <class C>
    void Message(std::string_view name, C* self, void (C::*method)()) {
        if (!WantsMessage(name)) return;
        OnMessage(name, MessageHandler{nullptr, [self, method](const std::any&) { (self->*method)(); }});
    }

  protected:
    virtual void OnField(std::string_view, FieldRef) {}
    virtual bool WantsMessage(std::string_view) { return false; }
    virtual void OnMessage(std::string_view, MessageHandler) {}
};

// Enumerations name their values for content by declaring, next to the enum:
//   inline std::span<const std::string_view> EnumNames(Behaviour) { static constexpr ... }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class T>
concept FieldRecord = std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(T t, FieldList& f) {
    t.Fields(f);
};

}  // namespace eng
