// consoleinput: questions asked on the standard streams that ask again until
// the answer is what was asked for.
#pragma once

#include <string>

/**
 * Prints `prompt`, reads one line from standard input and returns it without
 * its line end, white space and all. At the end of the input it fails
 * through `error` with "getLine: End of input while waiting for a line".
 */
std::string getLine(std::string prompt = "");

/**
 * Prints `prompt` and reads a line until one holds a whole number in `int`'s
 * range, blanks around it allowed (as `stringToInteger` takes it), and
 * returns that number. After any other line it says on standard output what
 * it expected and asks again. At the end of the input it fails through
 * `error` with "getInteger: End of input while waiting for a whole number".
 */
int getInteger(std::string prompt = "");

/**
 * Prints `prompt` and reads a line until one holds a finite number, such as
 * 42, -0.5 or 6.02e23, blanks around it allowed (as `stringToReal` takes
 * it), and returns that number. After any other line it says on standard
 * output what it expected and asks again. At the end of the input it fails
 * through `error` with "getReal: End of input while waiting for a number".
 */
double getReal(std::string prompt = "");

/**
 * Prints `prompt` and reads a line until one says y, yes, n or no, in any
 * case, blanks around it allowed; true for yes. After any other line it says
 * on standard output what it expected and asks again. At the end of the
 * input it fails through `error` with
 * "getYesOrNo: End of input while waiting for yes or no".
 */
bool getYesOrNo(std::string prompt = "");
