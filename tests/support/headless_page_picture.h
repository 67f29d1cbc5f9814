#pragma once
// A page as Chromium draws it without a window (headless, the screenshot of its first screen),
// with a fresh profile: the same text drawing as Chromium's windows on this machine. For
// character sheets in the recognition tests and the question OCR benchmark.
#include <string>

#include "common/picture.h"

namespace testsupport {

// The picture of the page (HTML, UTF-8) at width x height pixels, scale 1. Throws
// std::runtime_error when Chromium does not make it within a minute.
common::Picture headlessPagePicture(const std::string& html, int width, int height);

}  // namespace testsupport
