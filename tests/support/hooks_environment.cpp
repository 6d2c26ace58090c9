// Every unit test runs with the layers wired as the interpreter wires them.
#include <gtest/gtest.h>

#include "app/app.h"

namespace {
struct HooksEnvironment : ::testing::Environment {
    void SetUp() override { install_hooks(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new HooksEnvironment);
}  // namespace
