#pragma once
// The one error the DWG exchange wrapper throws for the failures it finds
// itself: a code and its fixed English message. Errors of the drawing
// database pass through the wrapper unchanged.
#include <cstdint>
#include <exception>
#include <string>

namespace DWGDirectToolkit {

class Exception : public std::exception {
public:
    // The message of the code; codes outside the table keep their value and
    // carry "Unknown Error".
    explicit Exception(int32_t code);
    Exception(const Exception& other) = default;
    Exception& operator=(const Exception& other) = default;
    virtual ~Exception() = default;

    std::string message;
    int32_t code;
};

// The message of a code, "Unknown Error" outside the table.
const char* exceptionMessage(int32_t code);

} // namespace DWGDirectToolkit
