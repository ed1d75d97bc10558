#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace eng {

// What the game asks of the application around it: to end, and to show a web page in the
// device's browser. The window lends the real browser; without one (headless runs, tests) one
// log line says which link would have opened. Web addresses are build settings and are never
// written to the log: every line names the link by what it is for.
class Application {
  public:
    // Hands the address to the device's browser; false when it could not.
    using UrlOpener = std::function<bool(const std::string&)>;

    // The frame loop ends after the frame that asked.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Only http and https addresses are opened, and never through a shell: anything else (a file,
    // a custom scheme, an address with spaces or control characters) is refused with one log line.
    // `what` names the link in the log ("privacy policy"). True when the address was handed on
    // (or, without a browser, would have been).
    bool OpenUrl(std::string_view address, std::string_view what);
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    static bool IsWebAddress(std::string_view address);

    // A phone sends the game to the background (the home key, a call, another app) and may end
    // the process there without a word, so the game pauses and keeps what it must on the way out.
    // The window calls these as the platform's events arrive; each one that changes the state
    // tells the subscribers once.
    void EnterBackground();
    void EnterForeground();
    bool inBackground() const { return inBackground_; }
    Event<> wentToBackground;
    Event<> cameToForeground;

  private:
    UrlOpener opener_;
    bool quitRequested_ = false;
    bool inBackground_ = false;
};

}  // namespace eng
