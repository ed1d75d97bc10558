// The level-less modes' wave accounting and the timed mode's countdown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/spawn_enemies_script.h"
#include "game/mission/tdm_time_handler_script.h"
#include "tests/support/probe.h"

namespace {

// Stands in for a spawner: answers each wave request by taking its share and "spawning" it.
class WaveTaker : public eng::Component {
  public:
    // Sizes in the order they were taken; a request that finds the cycle used up is recorded too,
    // as 0.
    std::vector<int> waves;
    // AmountOfEnemiesToSpawn hands out a share and takes it off the cycle, and EnemySpawned then
    // reports each enemy of that share as alive. Both go through the static I, so a wave system
    // must be registered before this is called.
    void Take() {
        const int count = game::EnemyWaveSystemScript::I->AmountOfEnemiesToSpawn();
        for (int i = 0; i < count; ++i) game::EnemyWaveSystemScript::I->EnemySpawned();
        waves.push_back(count);
    }
};

struct Waves : ::testing::Test {
    eng::World world;
    eng::LogCapture log;
    // The fields are filled in before the component is attached, so whatever runs on attaching
    // already sees these numbers and not the defaults.
    game::EnemyWaveSystemScript& Make(int total, int perWave) {
        auto system = std::make_unique<game::EnemyWaveSystemScript>();
        system->TotalEnemies = total;
        system->EnemiesToSpawn = perWave;
        return static_cast<game::EnemyWaveSystemScript&>(
            world.CreateObject("WaveSystem").AddComponent(std::move(system)));
    }
    // Subscribing covers later waves only. Nothing is taken here, so a test that wants a first
    // wave calls Take itself.
    WaveTaker& Taker(game::EnemyWaveSystemScript& system) {
        auto& taker = world.CreateObject("Spawner").AddComponent<WaveTaker>();
        system.SpawnEnemiesEvent.Add(&taker, &WaveTaker::Take);
        return taker;
    }
    static void KillAll(game::EnemyWaveSystemScript& system) {
        // The count is copied first because the last death can start a new wave inside
        // OnEnemyDead, which raises AliveEnemies again. A loop that read the field each time would
        // go on to kill the new wave as well.
        for (int alive = system.AliveEnemies; alive > 0; --alive) system.OnEnemyDead();
    }
};

// The cycle runs 10, take 4, 6 left, take 4, 2 left, take 2, none left. The next death that
// empties the field refills it to 10 and 4 are taken at once, which leaves the 6 checked at the
// end.
TEST_F(Waves, ACycleOfTenInWavesOfFourGivesFourFourTwoThenRefills) {
    auto& system = Make(10, 4);
    auto& taker = Taker(system);
    taker.Take();  // the spawner's first wave at its start
    for (int wave = 0; wave < 3; ++wave) {
        const int size = system.AliveEnemies;
        // Starts at 1 to keep one enemy alive, so the check can show that no wave has been
        // requested yet. The single OnEnemyDead after it is the one that triggers the next wave.
        for (int i = 1; i < size; ++i) system.OnEnemyDead();
        EXPECT_EQ(taker.waves.size(), static_cast<size_t>(wave + 1))
            << "no new wave before the last of it dies";
        system.OnEnemyDead();
    }
    EXPECT_EQ(taker.waves, (std::vector<int>{4, 4, 2, 4}));
    EXPECT_EQ(system.EnemiesLeft, 6);
    // The 10 is not a ten: it is 1 alive followed by 0 left, logged at the last death of the third
    // wave.
    EXPECT_TRUE(log.Contains("OnEnemyDead10 Name ;- WaveSystem"))
        << "alive and left before the death, run together";
}

TEST_F(Waves, AWaveSizeOfZeroStillTakesOneEnemyAtATime) {
    auto& system = Make(3, 0);
    auto& taker = Taker(system);
    taker.Take();
    // The first call kills the single enemy of wave one and brings wave two; the second call does
    // the same for wave two and brings wave three. That leaves one alive and none in the cycle, so
    // the next request gets 0 and no refill.
    KillAll(system);
    KillAll(system);
    EXPECT_EQ(taker.waves, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(system.AmountOfEnemiesToSpawn(), 0) << "the cycle is spent until the last one dies";
}

TEST_F(Waves, SeveralSpawnersTakeTheirSharesInSubscriptionOrder) {
    auto& system = Make(10, 4);
    auto& first = Taker(system);
    auto& second = Taker(system);
    first.Take();
    // The first taker already holds 4 of the 10. The last death raises the event once for both:
    // the first takes 4 of the remaining 6, and the second gets only the 2 that are left.
    KillAll(system);
    EXPECT_EQ(first.waves, (std::vector<int>{4, 4}));
    EXPECT_EQ(second.waves, (std::vector<int>{2}));
}

TEST_F(Waves, AWaveRequestedBeforeAnySpawnerListensIsAnsweredOnceByTheFirstToAsk) {
    auto& system = Make(10, 4);
    // Plays a spawner that takes its wave at the start but has not subscribed yet: the share is
    // taken and four enemies are reported by hand, so there are four to kill.
    system.AmountOfEnemiesToSpawn();
    for (int i = 0; i < 4; ++i) system.EnemySpawned();
    KillAll(system);  // the whole first wave dies before anyone has subscribed
    // The request raised by the last death had no listener, so the system remembers it. The first
    // call returns true and clears it, which keeps a second late spawner from answering the same
    // request.
    EXPECT_TRUE(system.TakeUnansweredWave());
    EXPECT_FALSE(system.TakeUnansweredWave()) << "answered once";
}

TEST_F(Waves, SpawnersShareARequestAndNeverUseTheirFirstPoint) {
    auto& system = Make(10, 4);
    eng::SceneObject& enemy = world.CreateObject("EnemyTemplate");
    // The template carries the same tag and was never moved from its starting place, so the counts
    // below hold only while the tag search leaves out this inactive object.
    enemy.SetActive(false);
    enemy.tag = "Spawned";
    std::vector<eng::Ref<eng::Transform>> points;
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& p = world.CreateObject("SpawnPoint_" + std::to_string(i));
        // The points lie at x = 0, 10 and 20. Only the first is at the origin, so an enemy found
        // there must have used it.
        p.transform().SetPosition({i * 10.0f, 0, 0});
        points.emplace_back(&p.transform());
    }
    std::vector<game::SpawnEnemiesScript*> spawners;
    for (int i = 0; i < 2; ++i) {
        auto& s = world.CreateObject("Spawner").AddComponent<game::SpawnEnemiesScript>();
        s.EnemiesObjects = {&enemy};
        s.SpawnPoints = points;
        spawners.push_back(&s);
    }
    // Seventy frames are a little over one second at 60 per second, enough for both spawners to be
    // listening. By then they have taken 4 and 4 of the 10, which leaves 2.
    test::StepFrames(world, 70);  // both spawn at their start, then listen after a second
    EXPECT_EQ(system.AliveEnemies, 8) << "four each at the start";
    for (int i = 0; i < 8; ++i) system.OnEnemyDead();
    // The first spawner takes the last 2 and the second finds 0, so it adds nothing to this wave.
    EXPECT_EQ(system.AliveEnemies, 2) << "the first spawner took what was left of the cycle";
    for (int i = 0; i < 2; ++i) system.OnEnemyDead();
    // With the cycle spent and nobody alive, it refills to 10; this time both spawners get a full
    // 4 and 2 remain.
    EXPECT_EQ(system.AliveEnemies, 8) << "a new cycle: four, then the next four";
    int atFirstPoint = 0;
    const std::vector<eng::SceneObject*> spawned = world.FindObjectsWithTag("Spawned");
    EXPECT_EQ(spawned.size(), 18u) << "eight, two, eight";
    for (eng::SceneObject* o : spawned)
        if (o->transform().position() == eng::Vec3(0.0f)) ++atFirstPoint;
    EXPECT_EQ(atFirstPoint, 0);
}

struct Countdown : ::testing::Test {
    eng::World world;
    // Must stay below `world`: members are initialised in declaration order and this one is
    // created inside it.
    eng::Text& text = world.CreateObject("TimerText").AddComponent<eng::Text>();
};

TEST(CountdownText, SecondsAreFlooredLikeTheMinutes) {
    const struct {
        float left;
        const char* text;
    } cases[] = {{600.0f, "10:00"}, {599.8f, "09:59"}, {599.4f, "09:59"},
                 {60.2f, "01:00"},  {59.8f, "00:59"},  {0.5f, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(game::TDMTimeHandlerScript::TimeText(c.left), c.text) << c.left;
}

TEST_F(Countdown, ItFollowsTheGameClockAndSlowsWithTheTimeScale) {
    auto& timer = world.CreateObject("Timer").AddComponent<game::TDMTimeHandlerScript>();
    timer.timerText = &text;
    timer.time = 10;
    // One frame more than a second. The tolerance of 0.02 is wider than one frame of about 0.017,
    // so it does not matter whether the first frame already counts down.
    test::StepFrames(world, 61);
    EXPECT_NEAR(timer.time, 9.0f, 0.02f) << "one second of play takes one second off";
    world.clock().SetTimeScale(0.01f);
    // 600 frames are ten real seconds, and at a scale of 0.01 they add 0.1 seconds of game time.
    // The 8.9 left is floored to 8 in the text.
    test::StepFrames(world, 600);
    EXPECT_NEAR(timer.time, 8.9f, 0.02f) << "ten seconds under the pause dialog take a tenth off";
    EXPECT_EQ(text.text, "00:08");
}

TEST_F(Countdown, WithoutItsTextTheCountdownNeverStarts) {
    auto& timer = world.CreateObject("Timer").AddComponent<game::TDMTimeHandlerScript>();
    timer.time = 1;
    // Two seconds of play against a countdown of one: a running timer would have reached its end,
    // so the unchanged time shows that it never began.
    test::StepFrames(world, 120);
    EXPECT_EQ(timer.time, 1.0f);
    EXPECT_FALSE(timer.timesUp);
}

}  // namespace
