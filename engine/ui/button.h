#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/ui_widget.h"

namespace eng {

// A push button. A click runs the listeners bound in content first, in their order, then those
// code added, in the order added: a template's own handler sees the click before the screen that
// registered on it.
class Button : public UiSelectable {
  public:
    Event<> onClick;                           // listeners added by code, by (subscriber, method)
    std::vector<PersistentCall> onClickCalls;  // content field "onClick"

    // Runs the listeners now, whether or not the button is interactable (that gate is the pointer's).
    void Click();

    void PointerClick() override { Click(); }
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace eng
