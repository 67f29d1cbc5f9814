// The clipboard on the memory desktop: the shared table of cases.
#include "tests/platform/contract/memory_test_desktop.h"

CONTRACT_ON(Memory, Clipboard, contract::MemoryTestDesktop, contract::clipboardCases());
