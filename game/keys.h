// Keyboard scan codes, as the kit's IsKeyDown takes them.
#pragma once

constexpr int kKeyEsc = 1;
constexpr int kKeyBackspace = 14;
constexpr int kKeyEnter = 28;
constexpr int kKeyF1 = 59;
constexpr int kKeyF2 = 60;
constexpr int kKeyE = 18;
constexpr int kKeyR = 19;
constexpr int kKeyS = 31;
constexpr int kKeyH = 35;
constexpr int kKeyL = 38;
constexpr int kKeyN = 49;
