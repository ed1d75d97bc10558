/*
 * Passes a click to both listener lists, and loads and checks the content-bound one under the same
 * name, "onClick".
 */
#include "engine/ui/button.h"

#include "engine/core/field_types.h"

namespace eng {

void Button::Click() {
    InvokeAll(onClickCalls, *this, "onClick");
    onClick.Invoke();
}

void Button::Fields(FieldList& f) {
    f("interactable", interactable);
    f("onClick", onClickCalls);
}

void Button::Validate(std::vector<std::string>& problems) const {
    ValidateAll(onClickCalls, "onClick", problems);
}

}  // namespace eng
