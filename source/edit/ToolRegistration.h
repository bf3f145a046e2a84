#pragma once
// A start-up registration of one drawing or placing command: its behaviour
// code, then its creation cursor. Tool files define static arrays of these,
// so the registry is filled before the first edit mode is made.
#include <cstdint>

#include "edit/ToolRegistry.h"

struct ToolRegistration {
    ToolRegistration(int32_t commandId, int32_t behaviorCode, int32_t cursorIndex)
        : command(commandId), code(behaviorCode), cursor(cursorIndex)
    {
        registerCommandBehavior(commandId, behaviorCode);
        registerCommandCursor(commandId, cursorIndex);
    }

    int32_t command;
    int32_t code;
    int32_t cursor;
};
