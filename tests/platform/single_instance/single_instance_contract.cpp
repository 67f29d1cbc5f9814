// What every backend's single place does: the first claim holds it, a message reaches the
// holder's handler and comes back with its answer, and a given-up place is free again.
#include <vector>

#include "platform/single_instance.h"
#include "tests/platform/contract/contract.h"

namespace contract {
namespace {

constexpr const char* kProgram = "contract-tool";

CONTRACT_CASE(TheFirstClaimHoldsThePlaceAndAnswersMessages) {
    std::vector<platform::InstanceMessage> received;
    ASSERT_TRUE(platform::claimInstance(kProgram, [&](const platform::InstanceMessage& message) {
        received.push_back(message);
        return message.kind == 1;
    }));
    EXPECT_FALSE(platform::claimInstance(kProgram, {})) << "held: a second copy finds it taken";

    EXPECT_EQ(platform::sendToInstance(kProgram, {1, 0x00730000}, 2000), platform::InstanceAnswer::Taken);
    EXPECT_EQ(platform::sendToInstance(kProgram, {9, 0}, 2000), platform::InstanceAnswer::Refused);
    EXPECT_EQ(received, (std::vector<platform::InstanceMessage>{{1, 0x00730000}, {9, 0}}));
    EXPECT_EQ(platform::sendToInstance("another-tool", {1, 0}, 2000), platform::InstanceAnswer::NoneRunning);

    platform::releaseInstance(kProgram);
    EXPECT_EQ(platform::sendToInstance(kProgram, {1, 0}, 2000), platform::InstanceAnswer::NoneRunning);
    EXPECT_TRUE(platform::claimInstance(kProgram, {})) << "given up: free again";
    platform::releaseInstance(kProgram);
}

}  // namespace

const std::vector<Case>& instanceCases() { return caseTable(); }

}  // namespace contract
