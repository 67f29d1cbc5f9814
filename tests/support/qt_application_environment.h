#pragma once
// One Qt application object for a whole test program (Qt widgets need it before any window):
//   [[maybe_unused]] auto* const env =
//       ::testing::AddGlobalTestEnvironment(new testsupport::QtApplicationEnvironment("my_test"));
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    // makeApplication: a program's own application class, where its tests need it.
    using Factory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;
    explicit QtApplicationEnvironment(std::string programName, Factory makeApplication = {})
        : name_(std::move(programName)), make_(std::move(makeApplication)) {}

    void SetUp() override {
        argv_[0] = name_.data();
        app_ = make_ ? make_(argc_, argv_) : std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    Factory make_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

}  // namespace testsupport
