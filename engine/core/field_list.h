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

#include "engine/core/field_limits.h"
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
    std::string_view name;  // for messages: "int", "Ref<Marker>", "array of Dial"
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

// What `f(name, field)` returns: the field's limits are chained onto it and the whole declaration
// reaches the visitor when the statement ends, so `f("x", x);` stays a complete declaration.
class FieldDecl {
  public:
    FieldDecl(FieldList& list, std::string_view name, FieldRef field)
        : list_(list), name_(name), field_(field) {}
    ~FieldDecl() noexcept(false);
    FieldDecl(const FieldDecl&) = delete;
    FieldDecl& operator=(const FieldDecl&) = delete;

    FieldDecl& Min(double v) { return Bound(limits_.min, limits_.hasMin, limits_.minExclusive, v, false); }
    FieldDecl& Min(double v, Exclusive) {
        return Bound(limits_.min, limits_.hasMin, limits_.minExclusive, v, true);
    }
    FieldDecl& Max(double v) { return Bound(limits_.max, limits_.hasMax, limits_.maxExclusive, v, false); }
    FieldDecl& Max(double v, Exclusive) {
        return Bound(limits_.max, limits_.hasMax, limits_.maxExclusive, v, true);
    }
    FieldDecl& Range(double lo, double hi) { return Min(lo).Max(hi); }
    // Floats are finite by default; this says so where a reader might wonder.
    FieldDecl& Finite() {
        limits_.finite = true;
        return *this;
    }
    // A reference that must point at something; a string that must not be empty.
    FieldDecl& Required() {
        limits_.required = true;
        return *this;
    }
    // Where the choices already live in a list (at most FieldLimits::kMaxChoices of them).
    FieldDecl& OneOf(std::span<const std::string_view> names) {
        limits_.choiceCount = 0;
        for (std::string_view n : names)
            if (limits_.choiceCount < FieldLimits::kMaxChoices) limits_.choices[limits_.choiceCount++] = n;
        return *this;
    }
    template <class... Names>
    FieldDecl& OneOf(const Names&... names) {
        static_assert(sizeof...(Names) > 0 && sizeof...(Names) <= FieldLimits::kMaxChoices);
        limits_.choiceCount = 0;
        ((limits_.choices[limits_.choiceCount++] = std::string_view(names)), ...);
        return *this;
    }
    FieldDecl& Unit(std::string_view unit) {
        limits_.unit = unit;
        return *this;
    }

  private:
    FieldDecl& Bound(double& at, bool& has, bool& exclusiveFlag, double v, bool isExclusive) {
        at = v;
        has = true;
        exclusiveFlag = isExclusive;
        return *this;
    }

    FieldList& list_;
    std::string_view name_;
    FieldRef field_;
    FieldLimits limits_;
};

// The visitor every component and record declares its fields to, once, in Fields(). What the
// visit does (load, copy, check, dump, find a message handler) is the visitor's business.
class FieldList {
  public:
    virtual ~FieldList() = default;

    template <class T>
    FieldDecl operator()(std::string_view name, T& field) {
        return FieldDecl(*this, name, FieldRef{static_cast<void*>(&field), &FieldTypeOf<T>()});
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
    friend class FieldDecl;
    // Visitors that read limits override this one; the others see only name and value.
    virtual void OnDeclared(std::string_view name, FieldRef field, const FieldLimits&) {
        OnField(name, field);
    }
    virtual void OnField(std::string_view, FieldRef) {}
    virtual bool WantsMessage(std::string_view) { return false; }
    virtual void OnMessage(std::string_view, MessageHandler) {}
};

inline FieldDecl::~FieldDecl() noexcept(false) {
    list_.OnDeclared(name_, field_, limits_);
}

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
