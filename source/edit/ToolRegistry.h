#pragma once
// Which behaviour and cursor each drawing or placing command uses, filled by
// the start-up code of the subsystems that own the commands, and the edit a
// window makes for such a mode.
#include <cstdint>
#include <optional>

class TovelView;
class edit;

// The plan window's cross-hair, the creation cursor of a command without
// one of its own.
constexpr int32_t kCrossHairCursor = 42;

// A later registration of the same command replaces the earlier one.
void registerCommandBehavior(int32_t commandId, int32_t behaviorCode);
// -1: the command has no cursor of its own.
void registerCommandCursor(int32_t commandId, int32_t cursorIndex);
// The registered behaviour code; 0 for a command that is not registered.
int32_t lookupBehaviorCode(int32_t commandId);
// The creation cursor of a mode: its registered cursor, else the cross-hair.
int32_t lookupCreationCursor(int32_t commandId);

// One command's registration, as kept by the registry.
struct CommandRegistration {
    std::optional<int32_t> behaviorCode;
    std::optional<int32_t> cursorIndex;
};
CommandRegistration getCommandRegistration(int32_t commandId);
// Puts a registration back as it was (absent parts are removed).
void setCommandRegistration(int32_t commandId, const CommandRegistration& registration);

// The edit for a drawing or placing mode; null when the command has no
// behaviour or the view has no plan.
edit* newEditForMode(TovelView& view, int32_t commandId, int32_t returnMode);
