// Processes on the memory desktop: the shared table of cases, and the record the memory
// desktop keeps of every call.
#include <gtest/gtest.h>

#include "memory/memory_processes.h"
#include "platform/processes.h"
#include "tests/platform/contract/memory_test_desktop.h"

namespace {

CONTRACT_ON(Memory, Processes, contract::MemoryTestDesktop, contract::processCases());

TEST(MemoryProcesses, EveryCallIsRecorded) {
    contract::MemoryTestDesktop desktop;
    platform::memory::provideProgram("Pictaro");
    EXPECT_TRUE(platform::startProgram("Pictaro"));
    EXPECT_FALSE(platform::startProgram("Skelm.dll"));
    EXPECT_TRUE(platform::openWithDesktopHandler("http://x/"));
    EXPECT_FALSE(platform::endProcess(0));
    using K = platform::memory::ProcessCall::Kind;
    EXPECT_EQ(platform::memory::recordedProcessCalls(),
              (std::vector<platform::memory::ProcessCall>{
                  {K::Start, "Pictaro", 0}, {K::Start, "Skelm.dll", 0}, {K::Open, "http://x/", 0}, {K::End, "", 0}}));
}

}  // namespace
