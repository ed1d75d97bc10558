#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace game {

// Turns the button on its object into a link to a web page, opened in the device's browser.
// The address is either given on the component or one of the build's links
// (content/settings/services.json): "rateUs" or "privacyPolicy".
class OpenLinkScript : public eng::Component {
  public:
    std::string Link;                 // the address; when empty, the build's link named LinkName
    std::string LinkName = "rateUs";  // "rateUs" or "privacyPolicy"
    eng::Ref<eng::Button> Btn;        // the button on this object, looked up at creation

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    void OpenLinks();

  private:
    std::string what_;  // names the link in log lines, which never show the address
};

}  // namespace game
