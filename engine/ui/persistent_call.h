#pragma once

#include <any>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/ref.h"

namespace eng {

class Component;
class SceneObject;

// What a bound call passes to its method: nothing, the event's own value (a slider's new value),
// or the constant stored with the binding.
enum class CallArgument { None, EventValue, Int, Float, String, Bool };
std::span<const std::string_view> EnumNames(CallArgument);

// A listener bound in content: a method, by name, of a component, by type name, on an object.
// The method is one of the message handlers the component declares in its field list, so the
// binding is a table lookup. Calls reach the component even while it is disabled or its object
// inactive, as a content binding always has; a destroyed target is skipped.
struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    CallArgument argument = CallArgument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;

    void Fields(FieldList& f);
    // "what" names the event in problems, e.g. "onClick[2]".
    void Validate(const std::string& what, std::vector<std::string>& problems) const;

    // A binding that can't be honoured (no target, no such component or method, the wrong
    // argument) logs one line naming the owner and the event.
    void Invoke(const Component& owner, const char* event, const std::any& eventValue) const;

  private:
    std::any Argument(const std::any& eventValue) const;
};

void InvokeAll(const std::vector<PersistentCall>& calls, const Component& owner, const char* event,
               const std::any& eventValue = {});
void ValidateAll(const std::vector<PersistentCall>& calls, const char* event,
                 std::vector<std::string>& problems);

}  // namespace eng
