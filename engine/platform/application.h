#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// What the game asks of the application around it: to end, and to show a web page in the
// device's browser. The window lends the real browser; without one (headless runs, tests) the
// address is written to the log instead of being opened.
class Application {
  public:
    // Hands the address to the device's browser; false when it could not.
    using UrlOpener = std::function<bool(const std::string&)>;

    // The frame loop ends after the frame that asked.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Only http and https addresses are opened, and never through a shell: anything else (a file,
    // a custom scheme, an address with spaces or control characters) is refused with one log line.
    // True when the address was handed on (or logged, without a browser).
    bool OpenUrl(std::string_view address);
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    static bool IsWebAddress(std::string_view address);

  private:
    UrlOpener opener_;
    bool quitRequested_ = false;
};

}  // namespace eng
