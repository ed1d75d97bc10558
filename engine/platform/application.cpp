#include "engine/platform/application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace eng {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads prefix.size() characters from text without
    // checking its end.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // char may be signed, and tolower is undefined for negative values other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

void Application::EnterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    LogInfo("Application: in the background; the game is paused");
    wentToBackground.Invoke();
}

void Application::EnterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    LogInfo("Application: back in the foreground");
    cameToForeground.Invoke();
}

void Application::Quit() {
    if (!quitRequested_) LogInfo("Application: quit requested");
    quitRequested_ = true;
}

bool Application::IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A host must follow, and nothing a browser or a launcher could read as a second argument.
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\\';
    });
}

bool Application::OpenUrl(std::string_view address, std::string_view what) {
    const std::string link(what);
    if (!IsWebAddress(address)) {
        LogWarning("Application: refused to open the " + link +
                   ": only http and https addresses with a host and no spaces, quotes or control "
                   "characters are opened");
        return false;
    }
    if (!opener_) {
        LogInfo("Application: no browser here; would open the " + link);
        return true;
    }
    if (!opener_(std::string(address))) {
        LogWarning("Application: the browser could not open the " + link);
        return false;
    }
    return true;
}

}  // namespace eng
