#pragma once
// Server images into pictures: whatever the visual's channel masks, each pixel becomes
// 0x00BBGGRR.
#include <X11/Xlib.h>

#include "common/picture.h"

namespace platform::x11 {

// Copies the whole image into picture with its top-left corner at (left, top); the picture must
// hold it.
void copyImageInto(XImage* image, common::Picture& picture, int left, int top);

}  // namespace platform::x11
