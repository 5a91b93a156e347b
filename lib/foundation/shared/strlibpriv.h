// strlibpriv: the strict number conversions without their error, for callers
// that answer a bad text themselves (the console's checked input).
#pragma once

#include <string>

namespace nuvik {

/// True, with `value` set, when `str` spells one decimal `int` as
/// `stringToInteger` takes it; false, with `value` unspecified, otherwise.
bool parseInteger(const std::string& str, int& value);

/// True, with `value` set, when `str` spells one double as `stringToReal`
/// takes it; false, with `value` unspecified, otherwise.
bool parseReal(const std::string& str, double& value);

}  // namespace nuvik
