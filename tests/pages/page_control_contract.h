#pragma once
// One table of page-control cases that both engines pass: what a page control must do, whichever
// engine loads its pages. Each test program gives a harness: how a control with its engine is
// made, and how the window thread's events run while a case waits.
//
//   PAGE_CONTRACT_ON(Static, StaticHarness);
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "pages/page_control.h"

namespace pagecontract {

class PageHarness {
public:
    virtual ~PageHarness() = default;
    virtual std::unique_ptr<platform::PageControl> makeControl(platform::WindowHandle parent = 0) = 0;
    // Runs the window thread's events until done() or the bound; whether done() came true.
    virtual bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) = 0;
};

struct Case {
    const char* name;
    void (*run)(PageHarness& harness);
};

const std::vector<Case>& pageControlCases();

template <class Harness>
class Contract : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { harness = std::make_unique<Harness>(); }
    void TearDown() override { harness.reset(); }
    std::unique_ptr<Harness> harness;
};

inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
inline std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

}  // namespace pagecontract

#define PAGE_CONTRACT_ON(Engine, HarnessType)                                              \
    using PageControlOn##Engine = ::pagecontract::Contract<HarnessType>;                    \
    TEST_P(PageControlOn##Engine, Holds) { GetParam().run(*harness); }                      \
    INSTANTIATE_TEST_SUITE_P(Engine, PageControlOn##Engine,                                 \
                             ::testing::ValuesIn(::pagecontract::pageControlCases()),       \
                             ::pagecontract::caseName)
