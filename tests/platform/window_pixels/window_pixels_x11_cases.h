#pragma once
// What only a real X server shows of reading a window's pixels: a window read where it is after
// it moved, and windows that vanish while other threads read them. Run with and without a
// window manager.
#include <vector>

#include "tests/platform/contract/contract.h"

namespace contract {

const std::vector<Case>& windowPixelsX11Cases();

}  // namespace contract
