/*
 * Turns a binding stored as names into a call at the moment an event fires. InvokeAll walks the
 * bindings in list order, and each one finds its component on the target, looks up the handler by
 * name, picks the argument and calls it. Nothing found is kept between calls, so a changed target
 * or component list is seen the next time. Validation only checks that the names are filled in.
 */
#include "engine/ui/persistent_call.h"

#include <array>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

std::span<const std::string_view> EnumNames(CallArgument) {
    static constexpr std::array<std::string_view, 6> kNames{"None",  "EventValue", "Int",
                                                            "Float", "String",     "Bool"};
    return kNames;
}

void PersistentCall::Fields(FieldList& f) {
    f("target", target);
    f("component", component);
    f("method", method);
    f("argument", argument);
    f("intArgument", intArgument);
    f("floatArgument", floatArgument);
    f("stringArgument", stringArgument);
    f("boolArgument", boolArgument);
}

// Whether the component and method really exist is not checked here; that comes out in Invoke,
// when the event fires.
void PersistentCall::Validate(const std::string& what, std::vector<std::string>& problems) const {
    if (!target) problems.push_back(what + ".target: expected an object, found none");
    if (component.empty())
        problems.push_back(what + ".component: expected a component type name, found none");
    if (method.empty()) problems.push_back(what + ".method: expected a method name, found none");
}

// The type held in the result matters as much as the value: Invoke compares it exactly, so an Int
// binding does not fit a handler that takes a float.
std::any PersistentCall::Argument(const std::any& eventValue) const {
    switch (argument) {
        case CallArgument::None:
            return {};
        case CallArgument::EventValue:
            return eventValue;
        case CallArgument::Int:
            return intArgument;
        case CallArgument::Float:
            return floatArgument;
        case CallArgument::String:
            return stringArgument;
        case CallArgument::Bool:
            return boolArgument;
    }
    return {};
}

void PersistentCall::Invoke(const Component& owner, const char* event, const std::any& eventValue) const {
    // Returns nothing, so each failed step can log and leave Invoke in one statement.
    auto fail = [&](const std::string& why) {
        LogError(std::string(owner.TypeName()) + " on '" + owner.object().Path() +
                 "': " + std::string(event) + " calls " + component + "." + method + ", but " + why);
    };
    SceneObject* o = target.get();
    if (o == nullptr) return fail("its target is gone");
    Component* receiver = nullptr;
    // Of several live components with the same type name, the first in the object's list gets the
    // call.
    for (const auto& c : o->components())
        if (c->tomb()->alive() && c->TypeName() == component) {
            receiver = c.get();
            break;
        }
    if (receiver == nullptr) return fail("'" + o->Path() + "' has no such component");
    const std::optional<MessageHandler> handler = receiver->FindMessageHandler(method);
    if (!handler) return fail("the component has no such method");
    const std::any arg = Argument(eventValue);
    // A handler with no argType skips this test. One that has a type refuses the empty value a
    // None binding yields.
    if (handler->argType != nullptr && arg.type() != *handler->argType)
        return fail("the method takes another argument");
    o->world().Guard(*receiver, event, [&] { handler->call(arg); });
}

void InvokeAll(const std::vector<PersistentCall>& calls, const Component& owner, const char* event,
               const std::any& eventValue) {
    // A call may rebind the list (a screen rebuilding its buttons): walk a copy.
    const std::vector<PersistentCall> snapshot = calls;
    // A binding that fails only logs, so the ones after it still run.
    for (const PersistentCall& call : snapshot) call.Invoke(owner, event, eventValue);
}

void ValidateAll(const std::vector<PersistentCall>& calls, const char* event,
                 std::vector<std::string>& problems) {
    // Counts from 0: an empty method in the second slider binding reads
    // "onValueChanged[1].method".
    for (size_t i = 0; i < calls.size(); ++i)
        calls[i].Validate(std::string(event) + "[" + std::to_string(i) + "]", problems);
}

}  // namespace eng
