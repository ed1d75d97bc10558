/*
 * Checks which addresses eng::Application hands to its URL opener, what it logs about the others,
 * and how the quit flag behaves. The link tests compare the result of OpenUrl with the lines held
 * by a LogCapture, so a refusal or a failure is seen to mention the link's description. With no
 * opener set, OpenUrl still returns true and logs what it would have opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace {

TEST(Application, OnlyHttpAndHttpsAddressesReachTheBrowser) {
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Rate?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://a.example/two words", false},
        {"https://a.example/\"--flag", false},
        {"https://a.example/\nsecond line", false},
        {"", false},
        {"  https://a.example", false},
    };
    std::vector<std::string> opened;
    eng::Application app;
    app.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        eng::LogCapture log;
        // The list grows across the whole table, so each case is measured from the size just
        // before its own call: an accepted address adds one entry, a refused one adds none.
        const std::size_t before = opened.size();
        EXPECT_EQ(app.OpenUrl(c.address, "privacy policy"), c.opened);
        EXPECT_EQ(opened.size(), before + (c.opened ? 1 : 0));
        EXPECT_EQ(log.Count("refused to open the privacy policy"), c.opened ? 0 : 1);
        for (const char* piece : {"://", "example", "passwd", "alert", "scan"})
            EXPECT_FALSE(log.Contains(piece)) << "the address itself is never logged";
        EXPECT_EQ(log.Count("\n"), 0) << "a refused link stays on its one line";
    }
}

// Web addresses are build settings: the log names the link, never the address.
TEST(Application, WithoutABrowserOrWhenItFailsTheLogNamesTheLinkNotTheAddress) {
    eng::Application app;
    {
        eng::LogCapture log;
        EXPECT_TRUE(app.OpenUrl("https://example.com/rate", "rating page"));
        EXPECT_TRUE(log.Contains("no browser here; would open the rating page"));
        EXPECT_FALSE(log.Contains("example.com"));
    }
    app.SetUrlOpener([](const std::string&) { return false; });
    // Created after the first capture's block has ended, so it holds just the failing opener's
    // output.
    eng::LogCapture log;
    EXPECT_FALSE(app.OpenUrl("https://example.com/rate", "rating page"));
    EXPECT_TRUE(log.Contains("the browser could not open the rating page"));
    EXPECT_FALSE(log.Contains("example.com"));
}

TEST(Application, QuitIsRememberedUntilTheLoopEnds) {
    eng::Application app;
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    // A repeated request must not toggle the flag back.
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
