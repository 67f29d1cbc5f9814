#pragma once
#include "common/picture.h"

namespace common {

// 0.299 R + 0.587 G + 0.114 B rounded to the nearest integer, an exact half to the even one,
// computed in integers so that no .5 is in doubt.
int luminance(Colour c);

}  // namespace common
