#pragma once
// The game's give-up button as the console looks for it ("giveup.bmp" in KEdata) and as our test
// game shows it: a small red-framed pale button with the word 放弃 drawn in red, 30 x 16 pixels,
// small enough for the give-up rectangle of either edition (the smaller is 32 x 18).
#include "common/picture.h"

namespace plugin {

inline constexpr int kGiveUpWidth = 30;
inline constexpr int kGiveUpHeight = 16;

common::Picture drawGiveUpButton();

}  // namespace plugin
