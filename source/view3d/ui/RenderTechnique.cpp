// The rendered view's technique and its menu states.
#include <optional>

#include <wx/menu.h>

#include "error/MessagingSystem.h"
#include "host/GlxLayer.h"
#include "shell/TovelView.h"
#include "view3d/RenderContextScope.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/RenderingTechniqueCommand.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

void Render3DWindow::setRenderingTechnique(int32_t technique)
{
    if (technique == mMode) {
        return;
    }
    if ((technique == 7 || technique == 8) && !offersOcclusionQueries()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kNoOcclusionQueriesMessage);
    }
    if (mMode == 6) {
        // Leaving the vector view: colour comes back.
        if (TovelView* view = getViewPtr(); view != nullptr) {
            view->setColorOff(false);
        }
    }
    if (technique == 6) {
        // The vector view shows no cross section.
        if (mState->crossSectionAxis != 6) {
            dropDisplayLists();
            refreshWindow();
        }
        mState->crossSectionAxis = 6;
    }
    const bool glassHouseChanged = (mMode == 1) != (technique == 1);
    {
        std::optional<ScopedGLContext> scope;
        if (mState->contextCreated && !host::hasCurrentGLContext()) {
            scope.emplace([this] { return makeContextCurrent(); }, [this] { return canvasOnScreen(); });
        }
        mMode = technique;
        TovelView* view = getViewPtr();
        viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
        if (scene != nullptr && scene->getCamera() != nullptr) {
            scene->getCamera()->setTechnique(technique);
        }
    }
    mState->options.loadPreview(readRenderPreferenceRecord(false));
    dropDisplayLists();
    if (glassHouseChanged) {
        markForRebuild();
    }
    refreshWindow();
}

bool Render3DWindow::updateMenus(wxMenuBar* menuBar)
{
    Base3DWindow::updateMenus(menuBar);
    if (menuBar == nullptr) {
        return false;
    }
    updateCommandStates(menuBar);
    return false;
}
