#pragma once
// Synthetic mouse input and its waits take time in which desktop events may have arrived; the
// cheap pending-events look takes a note of them and looks properly once afterwards.
namespace platform {

void noteSyntheticInput();
// True once after any input since the last call.
bool takeSyntheticInputNote();

}  // namespace platform
