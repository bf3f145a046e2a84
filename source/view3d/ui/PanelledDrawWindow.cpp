// The vector 3D window's paint: its scene drawn with hidden surfaces
// removed, over the window's background.
#include "app/Base3DWindow.h"
#include "draw/windContext.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

void Base3DWindow::draw(windContext& context, const WindowRect& update)
{
    TovelView* view = getViewPtr();
    auto* scene = view != nullptr ? dynamic_cast<viewScene*>(view->getBasePlanPtr()) : nullptr;
    if (!isVectorView() || scene == nullptr) {
        CadWindow::draw(context, update);
        return;
    }
    if (update.isEmpty() || !view->isWindowValid()) {
        return;
    }
    const ContextRect area{double(update.left), double(update.top), double(update.right), double(update.bottom)};
    drawBackground(context, area);
    // The floors' models are built before their faces are taken: a view
    // opened on a floor whose model no window has built yet shows it.
    scene->buildShownModels();
    // Long sorts and draws look for Esc in this window; keys typed
    // meanwhile stay queued.
    scene->setCancelCheck([this]() { return isCancelRequested(); });
    scene->drawForView(context, view, {area.left, area.top, area.right, area.bottom});
    scene->setCancelCheck({});
}
