// errortest: a fixture that makes errors catchable, and a check of their messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "error.h"

/// Runs each test with errors thrown as ErrorException, as under the main
/// wrapper, and restores the exit path afterwards.
class CatchableErrors : public testing::Test {
  protected:
    void SetUp() override { _errorsAreCatchable = true; }
    void TearDown() override { _errorsAreCatchable = false; }
};

/// The message of the ErrorException that `action` raises, or a marker when
/// it raises none.
template <typename Action>
std::string errorMessageOf(Action action) {
    try {
        action();
    } catch (ErrorException& ex) {
        return ex.getMessage();
    }
    return "<no error>";
}
