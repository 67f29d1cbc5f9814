// What the mailbox's and the notice file's host settings may hold: each check keeps whatever
// would make the address another out of it, and the two differ in what else they take.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/curl/host_checks.h"

namespace {

struct Case {
    std::string_view host;
    bool bareHost;      // the mailbox's host
    bool withFolder;    // the notice file's host
};

TEST(HostChecks, EachTakesItsOwnPartsAndNothingThatMakesTheAddressAnother) {
    const std::string longest(253, 'a'), tooLong(254, 'a'), longestWithFolder(512, 'a'), tooLongWithFolder(513, 'a');
    for (const Case& c : {
             Case{"mail.example.test", true, true},
             Case{"127.0.0.1", true, true},
             Case{"host-1.example", true, true},
             Case{"[::1]", true, true},
             Case{"[fe80::1.2.3.4]", true, true},
             Case{"127.0.0.1:8080", false, true},
             Case{"example.test/notices/", false, true},
             Case{"example.test/~maker/a_b", false, true},
             Case{"[::1]:80/x", false, true},
             Case{"", false, false},
             Case{"/example.test", false, false},
             Case{"user@example.test", false, false},
             Case{"example.test x", false, false},
             Case{"example.test/?q=1", false, false},
             Case{"example.test/#top", false, false},
             Case{"example.test%2f", false, false},
             Case{"[::g]", false, true},
             Case{"[::1", false, true},
             Case{"example_test", false, true},
             Case{longest, true, true},
             Case{tooLong, false, true},
             Case{longestWithFolder, false, true},
             Case{tooLongWithFolder, false, false},
         }) {
        SCOPED_TRACE(std::string(c.host.substr(0, 40)));
        EXPECT_EQ(common::curl::isBareHost(c.host), c.bareHost);
        EXPECT_EQ(common::curl::isHostWithFolder(c.host), c.withFolder);
    }
}

}  // namespace
