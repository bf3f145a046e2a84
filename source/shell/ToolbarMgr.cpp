#include "shell/ToolbarMgr.h"

#include <algorithm>
#include <utility>

namespace {

ToolbarMgr::PromptShower& promptShower()
{
    static ToolbarMgr::PromptShower installed;
    return installed;
}

ToolbarMgr::PressedShower& pressedShower()
{
    static ToolbarMgr::PressedShower installed;
    return installed;
}

} // namespace

ToolbarMgr::PromptShower ToolbarMgr::setPromptShower(PromptShower shower)
{
    return std::exchange(promptShower(), std::move(shower));
}

ToolbarMgr::PressedShower ToolbarMgr::setPressedShower(PressedShower shower)
{
    return std::exchange(pressedShower(), std::move(shower));
}

ToolbarMgr& ToolbarMgr::getInstance()
{
    static ToolbarMgr manager;
    return manager;
}

void ToolbarMgr::addCommandItem(int32_t commandId, int32_t mask)
{
    mItems.push_back(ToolbarCommandItem{commandId, mask, true});
}

void ToolbarMgr::addFlyout(int32_t flyoutId, std::vector<int32_t> commandIds)
{
    mFlyouts.push_back(Flyout{flyoutId, std::move(commandIds)});
}

int32_t ToolbarMgr::getFlyoutOf(int32_t commandId) const
{
    for (const Flyout& flyout : mFlyouts) {
        if (std::find(flyout.mCommandIds.begin(), flyout.mCommandIds.end(), commandId) != flyout.mCommandIds.end()) {
            return flyout.mFlyoutId;
        }
    }
    return -1;
}

int32_t ToolbarMgr::mapFlyoutId(int32_t id) const
{
    for (const Flyout& flyout : mFlyouts) {
        if (flyout.mFlyoutId != id) {
            continue;
        }
        if (flyout.mChosen != 0) {
            return flyout.mChosen;
        }
        return flyout.mCommandIds.empty() ? id : flyout.mCommandIds.front();
    }
    return id;
}

void ToolbarMgr::chooseFromFlyout(int32_t commandId)
{
    for (Flyout& flyout : mFlyouts) {
        if (std::find(flyout.mCommandIds.begin(), flyout.mCommandIds.end(), commandId) != flyout.mCommandIds.end()) {
            flyout.mChosen = commandId;
        }
    }
}

void ToolbarMgr::removeFlyout(int32_t flyoutId)
{
    mFlyouts.erase(std::remove_if(mFlyouts.begin(), mFlyouts.end(),
                                  [flyoutId](const Flyout& flyout) { return flyout.mFlyoutId == flyoutId; }),
                   mFlyouts.end());
}

void ToolbarMgr::enableCommand(int32_t commandId, bool enable)
{
    for (ToolbarCommandItem& item : mItems) {
        if (item.mCommandId == commandId) {
            item.mEnabled = enable;
        }
    }
}

std::optional<bool> ToolbarMgr::isCommandEnabled(int32_t commandId) const
{
    std::optional<bool> state;
    for (const ToolbarCommandItem& item : mItems) {
        if (item.mCommandId == commandId) {
            state = state.value_or(false) || item.mEnabled;
        }
    }
    return state;
}

void ToolbarMgr::fillEditToolbar(const std::vector<int32_t>& commandIds)
{
    mEditToolbar.clear();
    for (const int32_t id : commandIds) {
        if (id > 0 && isCommandEnabled(id).has_value()) {
            mEditToolbar.push_back(id);
        }
    }
}

void ToolbarMgr::pressModeButton(int32_t commandId)
{
    if (mPressedMode > 0) {
        setButtonPressed(mPressedMode, false);
    }
    mPressedMode = commandId;
    if (commandId > 0) {
        setButtonPressed(commandId, true);
        if (promptShower()) {
            promptShower()(commandId);
        }
    }
}

void ToolbarMgr::setButtonPressed(int32_t commandId, bool pressed)
{
    const bool changed = pressed ? mPressed.insert(commandId).second : mPressed.erase(commandId) != 0;
    if (changed && pressedShower()) {
        pressedShower()(commandId);
    }
}

void ToolbarMgr::setCommandHandler(int32_t commandId, std::shared_ptr<ToolbarCommandHandler> handler)
{
    if (handler) {
        mHandlers[commandId] = std::move(handler);
    } else {
        mHandlers.erase(commandId);
    }
}

ToolbarCommandHandler* ToolbarMgr::getCommandHandler(int32_t commandId) const
{
    const auto it = mHandlers.find(commandId);
    return it != mHandlers.end() ? it->second.get() : nullptr;
}
