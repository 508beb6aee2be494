// The kit's own random generator: seeded by the game, drawn from by nobody yet.
#include <random>

#include "kit/kit.h"

namespace {
std::mt19937 kitRandom;
}

int SeedKitRandom(int seed) {
  kitRandom.seed(static_cast<std::mt19937::result_type>(seed));
  return 0;
}
