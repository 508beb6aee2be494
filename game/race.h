// The word order of a race.
#pragma once

#include <random>

#include "game/word_list.h"

// Fisher-Yates from the front with one engine output per attempt and the biased
// top outputs thrown away, so the same seed always gives the same order.
void ShuffleWords(WordList& words, std::mt19937& engine);
