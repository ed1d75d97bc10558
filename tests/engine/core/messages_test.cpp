/*
 * Covers the two ways objects talk to each other: messages sent by name through the hierarchy, and
 * events with subscribed handlers. For messages, a four-object tree has a Receiver on each object,
 * and the shared journal shows who was reached and in what order. For events, listeners are added,
 * removed and destroyed around Invoke to show which handlers still run. Lookups by component type
 * and by path are checked on the same tree.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "tests/support/probe.h"

namespace {

using eng::SceneObject;
using eng::SendOptions;
using eng::World;

struct DamageInfo {
    float damage;
};

// Answers "Damage" with a number and "Ping" with nothing, and writes what it got.
struct Receiver : eng::Component {
    std::vector<std::string>* journal = nullptr;
    void Damage(DamageInfo d) {
        // The cast to int keeps the text short: 30 is written as "30", not "30.000000".
        journal->push_back(object().name + ".Damage " + std::to_string(int(d.damage)));
    }
    void Ping() { journal->push_back(object().name + ".Ping"); }
    void Fields(eng::FieldList& f) override {
        // Ties the message's name to the method. SendMessage finds handlers by this name, so
        // "Heal", which isn't listed, has no receiver.
        f.Message("Damage", this, &Receiver::Damage);
        f.Message("Ping", this, &Receiver::Ping);
    }
};

struct Hierarchy : ::testing::Test {
    World world;
    std::vector<std::string> journal;
    // Initialised in declaration order: Make uses world and journal, and each parent must exist
    // before its children.
    SceneObject& root = Make("Root", nullptr);
    SceneObject& mid = Make("Mid", &root);
    SceneObject& leaf = Make("Leaf", &mid);
    SceneObject& sibling = Make("Sibling", &root);

    SceneObject& Make(const char* name, SceneObject* parent) {
        SceneObject& o = world.CreateObject(name);
        if (parent != nullptr) o.transform().SetParent(&parent->transform());
        o.AddComponent<Receiver>().journal = &journal;
        return o;
    }
};

TEST_F(Hierarchy, SendMessageReachesOnlyTheObject) {
    mid.SendMessage("Damage", DamageInfo{30});
    EXPECT_EQ(journal, (std::vector<std::string>{"Mid.Damage 30"}));
}

TEST_F(Hierarchy, UpwardsGoesThroughEveryParent) {
    leaf.SendMessageUpwards("Ping");
    EXPECT_EQ(journal, (std::vector<std::string>{"Leaf.Ping", "Mid.Ping", "Root.Ping"}));
}

TEST_F(Hierarchy, BroadcastGoesDepthFirstAndSkipsInactiveBranches) {
    // Leaf is skipped too: its own flag is still on, but its parent is off.
    mid.SetActive(false);
    root.BroadcastMessage("Ping");
    EXPECT_EQ(journal, (std::vector<std::string>{"Root.Ping", "Sibling.Ping"}));
}

TEST_F(Hierarchy, MissingReceiverIsAnErrorOnlyWhenRequired) {
    eng::LogCapture log;
    leaf.SendMessage("Heal", {}, SendOptions::DontRequireReceiver);
    EXPECT_TRUE(log.Lines().empty());
    leaf.SendMessage("Heal");
    // This is the entire log, so the send that required no receiver added nothing to it.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"SendMessage Heal has no receiver!"}));
}

TEST_F(Hierarchy, WrongArgumentTypeIsLoggedNotCalled) {
    eng::LogCapture log;
    // The int isn't converted to a DamageInfo; the argument's type has to match the method's
    // parameter.
    leaf.SendMessage("Damage", 12);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count("expects another argument type"), 1);
}

TEST_F(Hierarchy, FindByComponentFollowsHierarchyOrderAndSkipsInactive) {
    auto names = [&] {
        std::vector<std::string> out;
        for (Receiver* r : world.FindObjectsOfType<Receiver>()) out.push_back(r->object().name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Root", "Mid", "Leaf", "Sibling"}));
    mid.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Root", "Sibling"}));
    // Passing true includes inactive objects, so all four receivers are found again although Mid
    // and Leaf are off.
    EXPECT_EQ(world.FindObjectsOfType<Receiver>(true).size(), 4u);
    EXPECT_EQ(world.Find("Root/Sibling"), &sibling);
    EXPECT_EQ(world.Find("Root/Mid/Leaf"), nullptr) << "inactive objects are not found by path";
}

// Two methods on one type, so the tests can tell whether a handler is matched by its subscriber
// alone or by the method as well.
struct Listener : eng::Component {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void A() { journal->push_back(label + ".A"); }
    void B() { journal->push_back(label + ".B"); }
};

TEST(Event, HandlersAreIdentifiedBySubscriberAndMethodAndRunInOrder) {
    World world;
    std::vector<std::string> journal;
    auto make = [&](const char* label) -> Listener& {
        Listener& l = world.CreateObject(label).AddComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        return l;
    };
    Listener& x = make("x");
    Listener& y = make("y");
    // Three handlers are added and x.A is taken out again, which leaves y.A and then x.B in the
    // order they were added.
    eng::Event<> event;
    event.Add(&x, &Listener::A);
    event.Add(&y, &Listener::A);
    event.Add(&x, &Listener::B);
    event.Remove(&x, &Listener::A);  // the same subscriber's other method stays
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"y.A", "x.B"}));

    journal.clear();
    world.DestroyNow(&y.object());
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.B"})) << "a dead subscriber is never called";
    // The dead subscriber no longer counts either; x.B is the one handler left.
    EXPECT_EQ(event.Count(), 1);
}

TEST(Event, RemovingDuringInvokeStopsLaterHandlersOfThatCall) {
    struct Self : eng::Component {
        eng::Event<>* event = nullptr;
        int calls = 0;
        // Runs while Invoke is going through the handlers, so Invoke has to respect a removal made
        // during the call and not work from an untouched copy of the list.
        void First() { event->Remove(this, &Self::Second); }
        void Second() { ++calls; }
    };
    World world;
    Self& s = world.CreateObject("s").AddComponent<Self>();
    eng::Event<> event;
    s.event = &event;
    // First must be added before Second: handlers run in order, and the removal has to happen
    // before Second's turn.
    event.Add(&s, &Self::First);
    event.Add(&s, &Self::Second);
    event.Invoke();
    EXPECT_EQ(s.calls, 0);
}

}  // namespace
