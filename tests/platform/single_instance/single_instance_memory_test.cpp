// The single place on the memory desktop: the shared table of cases.
#include <gtest/gtest.h>

#include "tests/platform/contract/memory_test_desktop.h"

namespace {

CONTRACT_ON(Memory, SingleInstance, contract::MemoryTestDesktop, contract::instanceCases());

}  // namespace
