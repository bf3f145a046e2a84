/*
 * Keeps two separate maps from command to behaviour code and to cursor, and makes the edit for a
 * command that has a behaviour. Registrations write the maps directly, while lookups turn a
 * missing entry into a default.
 */
#include "edit/ToolRegistry.h"

#include <map>

#include "app/TovelView.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"

namespace {

std::map<int32_t, int32_t>& behaviors()
{
    // Built on the first call, so static objects in other source files can register during
    // start-up whatever order they are initialised in.
    static std::map<int32_t, int32_t> registry;
    return registry;
}

std::map<int32_t, int32_t>& cursors()
{
    static std::map<int32_t, int32_t> registry;
    return registry;
}

void put(std::map<int32_t, int32_t>& registry, int32_t commandId, const std::optional<int32_t>& value)
{
    if (value) {
        registry[commandId] = *value;
    } else {
        // Erasing keeps absent distinct from a stored 0 or -1 when a registration is read and put
        // back.
        registry.erase(commandId);
    }
}

std::optional<int32_t> find(const std::map<int32_t, int32_t>& registry, int32_t commandId)
{
    const auto found = registry.find(commandId);
    return found == registry.end() ? std::nullopt : std::optional<int32_t>(found->second);
}

} // namespace

void registerCommandBehavior(int32_t commandId, int32_t behaviorCode)
{
    behaviors()[commandId] = behaviorCode;
}

void registerCommandCursor(int32_t commandId, int32_t cursorIndex)
{
    cursors()[commandId] = cursorIndex;
}

int32_t lookupBehaviorCode(int32_t commandId)
{
    return find(behaviors(), commandId).value_or(0);
}

int32_t lookupCreationCursor(int32_t commandId)
{
    const std::optional<int32_t> cursor = find(cursors(), commandId);
    return !cursor || *cursor == -1 ? kCrossHairCursor : *cursor;
}

CommandRegistration getCommandRegistration(int32_t commandId)
{
    return {find(behaviors(), commandId), find(cursors(), commandId)};
}

void setCommandRegistration(int32_t commandId, const CommandRegistration& registration)
{
    put(behaviors(), commandId, registration.behaviorCode);
    put(cursors(), commandId, registration.cursorIndex);
}

edit* newEditForMode(TovelView& view, int32_t commandId, int32_t returnMode)
{
    // Both conditions are checked before anything is allocated, so a refusal leaves nothing to
    // delete.
    if (lookupBehaviorCode(commandId) == 0 || view.getBasePlanPtr() == nullptr) {
        return nullptr;
    }
    // Nothing here keeps the pointer; the caller receives the only one this function hands out.
    edit* made = new edit(view);
    made->setMode(commandId);
    made->setCommandMode(true);
    made->setReturnMode(returnMode);
    made->setInitialized(true);
    // The stack starts with the command's behaviour and its handles.
    pushCommandBehavior(*made);
    made->refreshHandles();
    return made;
}
