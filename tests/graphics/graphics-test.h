// graphics-test: the graphics tests' fixture, with catchable errors.
#pragma once

#include "errortest.h"

/// Errors are thrown as under the main wrapper, so tests can check their messages.
using GraphicsTest = CatchableErrors;
