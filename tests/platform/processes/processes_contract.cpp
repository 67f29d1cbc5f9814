// What every backend's processes do: a program is started by its bare file name only, and ids
// that name no single process are refused.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/processes.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

CONTRACT_CASE(AProgramIsStartedByItsBareFileNameOnly) {
    const std::string name = "zorvex_contract_probe_" + std::to_string(::getpid());
    desktop.provideProgram(name);
    EXPECT_TRUE(platform::startProgram(name));
    EXPECT_FALSE(platform::startProgram("Skelm.dll")) << "missing: quietly false";
    EXPECT_FALSE(platform::startProgram("../bin/" + name)) << "a bare file name only";
    EXPECT_FALSE(platform::startProgram("sh -c 'touch x'"));
    EXPECT_FALSE(platform::startProgram(""));
}

CONTRACT_CASE(IdsThatNameNoSingleProcessAreRefused) {
    EXPECT_FALSE(platform::endProcess(0));
    EXPECT_FALSE(platform::endProcess(0xFFFFFFFFu)) << "-1 would mean every process";
    EXPECT_FALSE(platform::endProcess(0x80000000u));
}

CONTRACT_CASE(NothingToOpenIsRefused) { EXPECT_FALSE(platform::openWithDesktopHandler("")); }

}  // namespace

const std::vector<Case>& processCases() { return caseTable(); }

}  // namespace contract
