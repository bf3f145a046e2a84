/*
 * Builds the failure text and throws it; the check's own message, when not empty, goes on a line
 * before the expression, file and line.
 */
#include "foundation/ExpressionFailed.h"

#include <stdexcept>

#include "error/MessagingSystem.h"

void throwExpressionFailed(const char* expression, const char* file, int line, const std::string& message)
{
    std::string text = formatMessageText("Expression '%1%' failed in '%2%', line: %3%",
                                         {MessageValue(expression), MessageValue(file), MessageValue(line)});
    if (!message.empty()) {
        text = message + "\n" + text;
    }
    throw std::runtime_error(text);
}
