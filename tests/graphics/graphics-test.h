// graphics-test: a fixture with catchable errors and a check of their messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "error.h"

/// Errors are thrown as under the main wrapper, so tests can check their messages.
class GraphicsTest : public testing::Test {
  protected:
    void SetUp() override { _errorsAreCatchable = true; }
    void TearDown() override { _errorsAreCatchable = false; }
};

/// The message of the ErrorException that `action` raises, or "<no error>".
template <typename Action>
std::string errorMessageOf(Action action) {
    try {
        action();
    } catch (ErrorException& ex) {
        return ex.getMessage();
    }
    return "<no error>";
}
