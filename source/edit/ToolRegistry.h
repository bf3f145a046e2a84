#pragma once
// Which behaviour and cursor each drawing or placing command uses, filled by
// the start-up code of the subsystems that own the commands, and the edit a
// window makes for such a mode.
#include <cstdint>
#include <optional>

#include <vector>

class BoundingBox;
class FindInfoResult;
class Location2;
class TovelView;
class edit;
class lobject;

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
// Every command with a behaviour or a cursor registered, in increasing order.
std::vector<int32_t> registeredCommands();
// Puts a registration back as it was (absent parts are removed).
void setCommandRegistration(int32_t commandId, const CommandRegistration& registration);

// The edit for a drawing or placing mode; null when the command has no
// behaviour or the view has no plan.
edit* newEditForMode(TovelView& view, int32_t commandId, int32_t returnMode);

// The edit for a click outside every handle: a selection edit whose
// selection behaviour takes over the previous edit (or deletes it when it
// was made for a drawing mode) and selects in the mode.
edit* newEdit(TovelView& view, edit* previous, int32_t mode, bool click);
// The edit of one picked object, at the plan point.
edit* newEditForObject(TovelView& view, const Location2& planPoint, const FindInfoResult& picked);
// The edit of a list of objects; it stays a list even of one.
edit* newEditForList(TovelView& view, int32_t returnMode, const std::vector<lobject*>& objects, bool initialise);
// The edit of the symmetric difference of the objects inside the plan
// rectangle and the given ones; null when both are empty.
edit* newEditForRect(TovelView& view, int32_t mode, const std::vector<lobject*>& objects,
                     const BoundingBox& rectangle, bool initialise);
// A new edit that takes over the selection of the source.
edit* copyEdit(TovelView& view, edit& source, bool initialise);
