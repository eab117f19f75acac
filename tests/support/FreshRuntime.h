#pragma once

#include <gtest/gtest.h>

#include "core/RWRuntime.h"

namespace rw::test {

// Each test starts the library up anew in its thread, after any components it registers.
class FreshRuntime : public ::testing::Test {
protected:
    FreshRuntime() { RWRuntime::ResetForThread(); }
    ~FreshRuntime() override { RWRuntime::ResetForThread(); }
};

}  // namespace rw::test
