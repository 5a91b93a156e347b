// error-detail: the message of an error with the detail line its report shows.
#pragma once

#include <string>

#include "error.h"

/// "message (detail)" of the ErrorException that `action` raises, as the
/// report of an uncaught error shows the two, or a marker when it raises none.
template <typename Action>
std::string errorReportOf(Action action) {
    try {
        action();
    } catch (ErrorException& ex) {
        return ex.getMessage() + " (" + ex.getDetail() + ")";
    }
    return "<no error>";
}
