#pragma once
// The program's checks of required values: a failed check throws a standard
// runtime error whose text names the expression, the source file and the
// line, for the caller's exception handling to report.
#include <string>

// Throws std::runtime_error with "Expression '<expression>' failed in
// '<file>', line: <line>", preceded by the check's own message and a line end
// when it has one.
[[noreturn]] void throwExpressionFailed(const char* expression, const char* file, int line,
                                        const std::string& message = {});

// Throws through throwExpressionFailed when the value (a pointer, a smart
// pointer or an optional) holds nothing.
template <class Value>
void checkNotNull(const Value& value, const char* expression, const char* file, int line,
                  const std::string& message = {})
{
    if (!value) {
        throwExpressionFailed(expression, file, line, message);
    }
}

// checkNotNull with the value's own expression text and the caller's place.
#define CHECK_NOT_NULL(value) checkNotNull((value), #value, __FILE_NAME__, __LINE__)
