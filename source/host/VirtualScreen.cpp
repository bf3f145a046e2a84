#include "host/VirtualScreen.h"

#include <wx/app.h>
#include <wx/display.h>

namespace host {

namespace {
std::optional<ScreenRect>& overrideSlot()
{
    static std::optional<ScreenRect> screen;
    return screen;
}
} // namespace

ScreenRect getVirtualScreen()
{
    if (overrideSlot()) {
        return *overrideSlot();
    }
    if (wxTheApp != nullptr && wxDisplay::GetCount() > 0) {
        wxRect all;
        for (unsigned index = 0; index < wxDisplay::GetCount(); ++index) {
            all.Union(wxDisplay(index).GetGeometry());
        }
        if (all.width > 0 && all.height > 0) {
            return {all.x, all.y, all.width, all.height};
        }
    }
    return {0, 0, 1280, 1024};
}

std::optional<ScreenRect> setVirtualScreenOverride(std::optional<ScreenRect> screen)
{
    std::optional<ScreenRect> previous = overrideSlot();
    overrideSlot() = screen;
    return previous;
}

} // namespace host
