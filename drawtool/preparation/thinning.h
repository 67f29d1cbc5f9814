#pragma once
// Zhang-Suen thinning of the set pixels of a bit plane, in place; the removed pixels turn white
// in the picture. `marks` are pixels of the mark colour: foreground until the first clearing
// sweep, which paints them white whether or not they were deletable.
#include <vector>

#include "drawtool/preparation/bit_planes.h"

namespace drawtool {

void thinPlane(Plane& plane, Picture& picture, const std::vector<WordBits>& marks);

}  // namespace drawtool
