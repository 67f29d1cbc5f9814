#pragma once
// A drawing holds the left button down; the program must never end, nor sleep stopped, with it
// held, or the player's mouse stays pressed. Call first in main(), before any other thread
// exists: SIGTERM, SIGINT, SIGHUP and SIGQUIT are then taken by a thread of their own, which
// releases a held button and ends the program as the signal would; SIGTSTP releases it and stops
// the program, which carries on when continued; std::terminate releases it too. The orderly ends
// release it when the layer's backend closes.
namespace drawtool {

void releaseHeldButtonOnExit();

}  // namespace drawtool
