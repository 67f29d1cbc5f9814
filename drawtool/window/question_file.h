#pragma once
// The hand-off picture, timu.bmp, as this tool writes it for a drawing (the console writes it too).
#include "common/picture.h"

namespace drawtool {

// timu.bmp is replaced whole, as the console does: a write that fails (a full disk, a file size
// limit) leaves the earlier picture as it was and throws common::Error.
void saveQuestionPicture(const common::Picture& picture);

}  // namespace drawtool
