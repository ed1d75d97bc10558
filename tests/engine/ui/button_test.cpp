/*
 * Checks what one click on a button sets off, both through bindings that name an object, a
 * component and a method as text, and through listeners added in code. The handlers write to one
 * shared journal, so each test compares a single list that shows who ran and in what order. The
 * bindings reach a handler by way of the component registry and the methods a component declares
 * in Fields. Broken bindings must be logged or reported by Validate without stopping the rest of
 * the click.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "tests/support/probe.h"

namespace {

using eng::CallArgument;
using eng::PersistentCall;
using Journal = std::vector<std::string>;

// A screen with click handlers, as the game's menu components declare them.
struct Menu : eng::Component {
    // Has to be set before a handler runs, as the handlers use it without a check.
    Journal* journal = nullptr;
    // Puts the object's name in front, so the entries of two menus can be told apart.
    void PlayButton() { journal->push_back(object().name + ".PlayButton"); }
    void OnModeButtonClicked(int mode) { journal->push_back("mode " + std::to_string(mode)); }
    void Registered() { journal->push_back("registered"); }
    void Other() { journal->push_back("other"); }
    void Fields(eng::FieldList& f) override {
        // Only the handlers declared here can be found by name. Registered and Other are left out
        // and are reached by code listeners alone.
        f.Message("PlayButton", this, &Menu::PlayButton);
        f.Message("OnModeButtonClicked", this, &Menu::OnModeButtonClicked);
    }
};

// Declares a handler of the same name: only the component the binding names may run.
struct Decoy : eng::Component {
    Journal* journal = nullptr;
    void PlayButton() { journal->push_back("decoy"); }
    void Fields(eng::FieldList& f) override { f.Message("PlayButton", this, &Decoy::PlayButton); }
};

struct ButtonFixture : ::testing::Test {
    // Declared first because the references below point to objects that it creates and owns.
    eng::World world;
    Journal journal;
    eng::SceneObject& screen = world.CreateObject("ModeScreen");
    Menu& menu = screen.AddComponent<Menu>();
    eng::Button& button = world.CreateObject("Play").AddComponent<eng::Button>();

    ButtonFixture() {
        // The names under which the bindings look up the types. The fixture is built anew for each
        // test while the registry is global, so registering the same name again has to be
        // harmless.
        eng::ComponentRegistry::Global().Add<Menu>("TestMenu");
        eng::ComponentRegistry::Global().Add<Decoy>("TestDecoy");
        // Sits on the same object as the menu, so a lookup by method name alone could run the
        // wrong PlayButton and write "decoy".
        screen.AddComponent<Decoy>().journal = &journal;
        menu.journal = &journal;
    }
    // Leaves the argument at its default; a test that needs one sets it on the returned call.
    PersistentCall Bind(std::string component, std::string method) {
        PersistentCall call;
        call.target = &screen;
        call.component = std::move(component);
        call.method = std::move(method);
        return call;
    }
};

TEST_F(ButtonFixture, RuntimeListenersRunInTheOrderAddedAndARemovedOneNoLongerRuns) {
    Menu& second = world.CreateObject("Second").AddComponent<Menu>();
    second.journal = &journal;
    button.onClick.Add(&menu, &Menu::Registered);
    button.onClick.Add(&second, &Menu::PlayButton);
    button.onClick.Add(&menu, &Menu::Other);
    button.Click();
    // Removal goes by object and method together: Other, on the same menu, stays. The first click
    // writes three entries and the second two, which makes the five expected below.
    button.onClick.Remove(&menu, &Menu::Registered);
    button.Click();
    EXPECT_EQ(journal, (Journal{"registered", "Second.PlayButton", "other", "Second.PlayButton", "other"}));
}

TEST_F(ButtonFixture, ContentBindingsCallTheNamedMethodOfTheNamedComponentBeforeCodeListeners) {
    // Added before the bindings and still expected last, so the order depends on the kind of
    // listener and not on when it was added.
    button.onClick.Add(&menu, &Menu::Registered);
    button.onClickCalls.push_back(Bind("TestMenu", "PlayButton"));
    PersistentCall mode = Bind("TestMenu", "OnModeButtonClicked");
    mode.argument = CallArgument::Int;
    mode.intArgument = 2;
    button.onClickCalls.push_back(mode);
    button.Click();
    EXPECT_EQ(journal, (Journal{"ModeScreen.PlayButton", "mode 2", "registered"}));
}

TEST_F(ButtonFixture, ContentBindingsReachAnInactiveTarget) {
    button.onClickCalls.push_back(Bind("TestMenu", "PlayButton"));
    // Being inactive does not cut an object off from bindings: the call still arrives.
    screen.SetActive(false);
    button.Click();
    EXPECT_EQ(journal, (Journal{"ModeScreen.PlayButton"}));
}

struct BadBinding {
    const char* name;
    const char* component;
    const char* method;
    CallArgument argument;
    // A part of the expected log line, so the rest of its wording may change.
    const char* logged;
};

// Takes the parameter interface alone, because the fixture already derives from the test class and
// TestWithParam would bring in a second copy of it.
class BadBindings : public ButtonFixture, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, LogOneLineAndTheOtherListenersStillRun) {
    const BadBinding& c = GetParam();
    PersistentCall call = Bind(c.component, c.method);
    call.argument = c.argument;
    button.onClickCalls.push_back(call);
    // A good binding placed after the broken one, to show that the click goes on past the failure.
    button.onClickCalls.push_back(Bind("TestMenu", "PlayButton"));
    eng::LogCapture log;
    button.Click();
    // Stops the test if there is no line, since the checks below read the first one.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'Play'"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(journal, (Journal{"ModeScreen.PlayButton"}));
}

// The last two entries name a method that exists but takes an int: one binding passes nothing and
// the other a string. Neither may be called with a made-up value.
const BadBinding kBadBindings[] = {
    {"UnknownComponent", "Missing", "PlayButton", CallArgument::None, "has no such component"},
    {"UnknownMethod", "TestMenu", "Quit", CallArgument::None, "has no such method"},
    {"ArgumentMissing", "TestMenu", "OnModeButtonClicked", CallArgument::None, "takes another argument"},
    {"ArgumentOfAnotherType", "TestMenu", "OnModeButtonClicked", CallArgument::String,
     "takes another argument"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadBindings, ::testing::ValuesIn(kBadBindings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, BindingToADestroyedTargetLogsAndValidateNamesTheEmptyFields) {
    PersistentCall call = Bind("TestMenu", "PlayButton");
    button.onClickCalls.push_back(call);
    // Destroys the object at once, so screen and menu must not be used from here on. The binding
    // has to notice the loss itself when clicked.
    world.DestroyNow(&screen);
    eng::LogCapture log;
    button.Click();
    EXPECT_EQ(log.Count("its target is gone"), 1);

    button.onClickCalls.push_back(PersistentCall{});
    std::vector<std::string> problems;
    button.Validate(problems);
    // The index is the binding's place in the list. The first one still has its component and
    // method names and lacks only its target, while the blank second one is reported once for each
    // of three fields.
    EXPECT_EQ(problems,
              (std::vector<std::string>{"onClick[0].target: expected an object, found none",
                                        "onClick[1].target: expected an object, found none",
                                        "onClick[1].component: expected a component type name, found none",
                                        "onClick[1].method: expected a method name, found none"}));
}

}  // namespace
