// A long random session on the test kit: a million frames of random keys and clock
// jumps, across the clock's restart, checking after every frame that the game is
// still in a state a player could reach.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "game_fixture.h"

namespace {

constexpr long long kDefaultFrames = 1000000;

long long FromEnv(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

constexpr long long kClockRestart = 1LL << 31;

// Keys a player might hold, Esc aside (it would end the session). Letters of the
// word list come up often so that answers are right now and then.
const std::vector<int> kSoakKeys = {
    test::Letter('a'),
    test::Letter('b'),
    test::Letter('a'),
    test::Letter('b'),
    test::Letter('z'),
    kKeyEnter,
    kKeyEnter,
    kKeyBackspace,
    kKeyS,
    kKeyL,
    kKeyH,
    kKeyN,
    kKeyE,
    kKeyR,
    kKeyF1,
    kKeyF2,
};

// Steers one session: which keys are held and how far the clock moves before each
// frame, and what the game looked like after the last one.
class Driver {
 public:
  Driver(CGameMain& game, std::uint32_t seed, long long frames) : game_(game), rng_(seed), frames_(frames) {}

  void Pump(int index) {
    Check();
    if (index >= frames_ || ::testing::Test::HasFatalFailure()) {
      fake::CloseWindow();
      return;
    }
    // The logs would grow by dozens of records a frame; only sleeps are looked at.
    fake::ClearLogs();
    ChooseKeys();
    MoveClock();
  }

  std::vector<long long> framesIn = std::vector<long long>(5, 0);
  int restarts = 0;
  int goals = 0;
  int falls = 0;

 private:
  void Check() {
    const int state = game_.state;
    ASSERT_GE(state, StateTitle);
    ASSERT_LE(state, StateOption);
    ++framesIn[static_cast<std::size_t>(state)];
    if (state == StatePlay) {
      ASSERT_GE(game_.runner->x, 16);
      ASSERT_LE(game_.runner->x, 720);
    }
    if (state == StateGoal) {
      ASSERT_GE(game_.runner->x, 16);
      ASSERT_LE(game_.runner->x, 40);
    }
    if (state == StateFall) {
      ASSERT_LE(game_.runner->y, 501);
    }
    if (state == StateGoal && lastState_ != StateGoal) ++goals;
    if (state == StateFall && lastState_ != StateFall) ++falls;
    lastState_ = state;
    ASSERT_GE(game_.course->crumbleStep, 0);
    ASSERT_LE(game_.course->crumbleStep, 357);
    for (int ms : fake::Sleeps()) {
      ASSERT_GE(ms, 0);
      ASSERT_LE(ms, 16);
    }
  }

  void ChooseKeys() {
    if (!typing_.empty()) {
      fake::SetKeys(typing_.front());
      typing_.erase(typing_.begin());
      return;
    }
    // Spells of a player who knows the words: warps near the goal now and then,
    // clears the entry and types the answer. Between them, anything goes.
    if (Uniform(0, 2999) == 0) skilled_ = !skilled_;
    if (game_.state == StatePlay && (skilled_ || Uniform(0, 99) < 3)) {
      typing_.push_back({});  // lets the latch go first
      if (skilled_ && game_.runner->x > 64 && Uniform(0, 9) == 0)
        typing_.insert(typing_.end(), {{kKeyF1, kKeyF2}, {}});
      for (std::size_t i = 0; i < game_.entry.size(); ++i)
        typing_.insert(typing_.end(), {{kKeyBackspace}, {}});
      for (char c : game_.answer)
        if (c >= 'a' && c <= 'z') typing_.insert(typing_.end(), {{test::Letter(c)}, {}});
      typing_.insert(typing_.end(), {{kKeyEnter}, {}});
      holdFor_ = 0;
      return;
    }
    if (holdFor_ > 0) {
      --holdFor_;
      return;
    }
    std::set<int> keys;
    const int roll = Uniform(0, 99);
    if (roll < 45) {
      // nothing held: lets the latch go
    } else if (roll < 90) {
      keys.insert(Pick(kSoakKeys));
    } else if (roll < 95) {
      keys = {kKeyF1, kKeyF2};
    } else {
      for (int n = Uniform(2, 5); n > 0; --n) keys.insert(Pick(kSoakKeys));
    }
    fake::SetKeys(keys);
    holdFor_ = Uniform(0, 3);
  }

  void MoveClock() {
    const int roll = Uniform(0, 9999);
    if (roll < 9000) {
      fake::Advance(Uniform(0, 20));  // a frame's worth, often less than the sleep makes up
    } else if (roll < 9900) {
      fake::Advance(Uniform(20, 2000));  // a stall
    } else if (roll < 9995) {
      fake::Advance(Uniform(2000, 200000));  // the window was in the background
    } else {
      // Just before the restart at 2^31, so the next frames run across it.
      const long long now = fake::Now();
      const long long next = (now / kClockRestart + 1) * kClockRestart - Uniform(0, 3000);
      if (next > now) {
        fake::SetNow(next);
        ++restarts;
      }
    }
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int Pick(const std::vector<int>& from) {
    return from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
  }

  CGameMain& game_;
  std::mt19937 rng_;
  long long frames_;
  int holdFor_ = 0;
  bool skilled_ = false;
  std::vector<std::set<int>> typing_;  // key sets of the frames to come, in order
  int lastState_ = StateTitle;
};

TEST(Soak, AMillionRandomFramesKeepTheGameInReachableStates) {
  test::ResetProcessState();
  test::WorkDir dir;
  // One-letter answers and an empty one, so random keys win races as well as lose them.
  dir.Write("words.txt", "a,\xe3\x81\x82\nb,\xe3\x81\x84\nab,\xe3\x81\x82\xe3\x81\x84\n,\xe3\x81\x86\n");
  const auto seed = static_cast<std::uint32_t>(FromEnv("KANATOBI_SOAK_SEED", 20261215));
  const long long frames = FromEnv("KANATOBI_SOAK_FRAMES", kDefaultFrames);
  std::printf("soak: %lld frames, seed %u (KANATOBI_SOAK_FRAMES, KANATOBI_SOAK_SEED)\n", frames,
              static_cast<unsigned>(seed));

  CGameMain game;
  std::mt19937 shuffleSeeds(seed);
  game.seedSource = [&shuffleSeeds] { return static_cast<std::uint32_t>(shuffleSeeds()); };
  Driver driver(game, seed, frames);
  fake::SetNow(kClockRestart - 5000);  // the first restart comes within seconds
  fake::OnPump([&driver](int index) { driver.Pump(index); });
  game.Run();
  fake::OnPump(nullptr);

  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(fake::Ended());
  EXPECT_TRUE(fake::Boxes().empty());
  // The session must have been a real one: every screen seen, races won and lost,
  // the clock restarted more than once.
  for (int state = StateTitle; state <= StateOption; ++state)
    EXPECT_GT(driver.framesIn[static_cast<std::size_t>(state)], 0) << "state " << state << " never seen";
  if (frames >= 100000) {
    EXPECT_GT(driver.goals, 0);
    EXPECT_GT(driver.falls, 0);
    EXPECT_GT(driver.restarts, 1);
  }
  std::printf(
      "soak: frames title %lld, play %lld, goal %lld, fall %lld, option %lld; %d goals, %d falls, %d "
      "restarts\n",
      driver.framesIn[0], driver.framesIn[1], driver.framesIn[2], driver.framesIn[3], driver.framesIn[4],
      driver.goals, driver.falls, driver.restarts);
}

}  // namespace
