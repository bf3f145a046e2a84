#include "edit/AbstractPaintBehavior.h"

#include "shell/StatusText.h"
#include "edit/mouseEvent.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPaintingText = 10410;
constexpr int kSeparatorText = 10411;
constexpr int kTargetText = 10412;

} // namespace

AbstractPaintBehavior::AbstractPaintBehavior(edit& owner, bool createNow) : CreationBehavior(owner, createNow) {}

AbstractPaintBehavior::~AbstractPaintBehavior()
{
    setMainStatusText("");
}

std::string AbstractPaintBehavior::statusText(const std::string& source, const std::string& target)
{
    std::string text = loadResourceString(kPaintingText) + source;
    if (!target.empty()) {
        text += loadResourceString(kSeparatorText) + loadResourceString(kTargetText) + target;
    }
    return text;
}

bool AbstractPaintBehavior::tryHandles(int x, int y)
{
    const bool taken = CreationBehavior::tryHandles(x, y);
    setMainStatusText(statusText(describePaintSource(), describePaintTarget(Location2(x, y))));
    return taken;
}

bool AbstractPaintBehavior::mouseDown(lobject*)
{
    return getMouseButton() != kMouseRight - 1;
}
