#include "edit/ToolRegistry.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/SelectionEditBehavior.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "model/FindInfo.h"
#include "edit/edit.h"

namespace {

std::map<int32_t, int32_t>& behaviors()
{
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

std::vector<int32_t> registeredCommands()
{
    std::vector<int32_t> commands;
    for (const auto* registry : {&behaviors(), &cursors()}) {
        for (const auto& [command, value] : *registry) {
            commands.push_back(command);
        }
    }
    std::sort(commands.begin(), commands.end());
    commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
    return commands;
}

void setCommandRegistration(int32_t commandId, const CommandRegistration& registration)
{
    put(behaviors(), commandId, registration.behaviorCode);
    put(cursors(), commandId, registration.cursorIndex);
}

edit* newEditForMode(TovelView& view, int32_t commandId, int32_t returnMode)
{
    if (lookupBehaviorCode(commandId) == 0 || view.getBasePlanPtr() == nullptr) {
        return nullptr;
    }
    edit* made = new edit(view);
    made->setMode(commandId);
    made->setCommandMode(true);
    made->setReturnMode(returnMode);
    made->setInitialized(true);
    // A tool snaps wherever the pointer goes, also before its first press,
    // so that the press itself lands on what it snaps to.
    made->setObjectSnapping(true);
    // The stack starts with the command's behaviour.
    pushCommandBehavior(*made);
    made->initialize();
    return made;
}

namespace {

// Frees a half-made edit when its construction throws.
struct MadeEdit {
    explicit MadeEdit(edit* made) : mEdit(made) {}
    ~MadeEdit() { edit::destroy(mEdit); }
    edit* release() { return std::exchange(mEdit, nullptr); }
    edit* operator->() const { return mEdit; }
    edit* mEdit;
};

} // namespace

edit* newEdit(TovelView& view, edit* previous, int32_t mode, bool click)
{
    MadeEdit made(new edit(view));
    made->setSelectionMode(true);
    made->setInitialized(true);
    // A selection edit holds the selection behaviour alone.
    made->pushBehavior(EditBehaviorFactory::create(SelectionEditBehavior::kBehaviorId, *made.mEdit));
    made->initialize();
    // The selection gesture starts from the previous selection (owned by the
    // behaviour from now on) and is made in the mode.
    for (const auto& behavior : made->getBehaviors()) {
        if (auto* selection = dynamic_cast<SelectionEditBehavior*>(behavior.get())) {
            selection->setup(previous, mode, click);
            previous = nullptr;
            break;
        }
    }
    edit::destroy(previous);
    return made.release();
}

edit* newEditForObject(TovelView& view, const Location2& planPoint, const FindInfoResult& picked)
{
    MadeEdit made(new edit(view, picked));
    made->setPlanPoint(planPoint);
    // The edit of a selection offers what the selection allows (moving,
    // deleting, its marks), as one made by selecting it would.
    addSelectionBehaviors(*made.mEdit);
    made->initialize();
    if (basePlanWindow* window = view.getWindow()) {
        made->setReturnMode(window->getDefaultMode());
    }
    made->setInitialized(true);
    return made.release();
}

edit* newEditForList(TovelView& view, int32_t returnMode, const std::vector<lobject*>& objects, bool initialise)
{
    MadeEdit made(new edit(view));
    made->setSuppressUpdates(!initialise);
    made->setEntryCount(1);
    made->selectObjects(objects);
    if (getPrefMgr().getFlag(kPrefPolyEdit)) {
        made->polyEditSelect(objects);
    }
    made->updateEntryCount();
    made->setReturnMode(returnMode);
    addSelectionBehaviors(*made.mEdit);
    if (initialise) {
        made->initialize();
    }
    made->setInitialized(true);
    made->setSuppressUpdates(false);
    made->buildEditBoundingBox();
    return made.release();
}

edit* newEditForRect(TovelView& view, int32_t mode, const std::vector<lobject*>& objects,
                     const BoundingBox& rectangle, bool initialise)
{
    std::vector<lobject*> inside;
    collectObjectsInRect(view, rectangle, mode, inside);
    if (inside.empty() && objects.empty()) {
        return nullptr;
    }
    // The symmetric difference, the objects inside first, in their order.
    std::vector<lobject*> selection;
    for (lobject* object : inside) {
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
            selection.push_back(object);
        }
    }
    for (lobject* object : objects) {
        if (std::find(inside.begin(), inside.end(), object) == inside.end()) {
            selection.push_back(object);
        }
    }
    edit* made = newEditForList(view, mode, selection, initialise);
    made->setDownPoint(Location2((rectangle.minX + rectangle.maxX) / 2.0, (rectangle.minY + rectangle.maxY) / 2.0));
    return made;
}

edit* copyEdit(TovelView& view, edit& source, bool initialise)
{
    source.clearToolbar();
    source.refreshSelection();
    FindInfoResult picked(source.getObject());
    picked.mDistance = 0.0;
    MadeEdit made(new edit(view, picked));
    made->setSuppressUpdates(true);
    if (!source.isSingleObjectEdit()) {
        std::vector<lobject*> objects;
        source.collectSelectedObjects(objects);
        made->setEntryCount(1);
        made->selectObjects(objects);
        source.clearSelection();
    } else if (lobject* object = source.getObject()) {
        made->setEntryCount(1);
        made->selectObjects({object});
    }
    made->setReturnMode(source.getMode());
    made->setSuppressUpdates(false);
    if (initialise) {
        made->initialize();
    }
    made->setInitialized(source.isInitialized());
    return made.release();
}
