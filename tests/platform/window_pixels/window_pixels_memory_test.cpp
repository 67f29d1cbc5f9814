// A window's pixels on the memory desktop: the shared table of cases.
#include "tests/platform/contract/memory_test_desktop.h"

CONTRACT_ON(Memory, WindowPixels, contract::MemoryTestDesktop, contract::windowPixelsCases());
CONTRACT_ON(Memory, WindowAtPoint, contract::MemoryTestDesktop, contract::windowAtPointCases());
