// The frame's answer when a view is about to close: the edit is dropped, a
// camera view may be kept, the user is asked to save a changed document when
// its last view goes, and the document is then closed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/mdi.h>

#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "dialogs/StringMessageDialog.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kFloorPlanViewType = 1;
constexpr int kRaytraceViewType = 8;
constexpr int kSaveElevationString = 3004;

// Whether closing the view's window should offer to keep its camera: the
// scene's drawing has content, its camera has not been kept yet and neither
// the scene nor the drawing says not to ask.
bool asksToKeepCamera(const viewScene& scene)
{
    const cadPlan* drawing = scene.getCadPlan();
    const camera* sceneCamera = scene.getCamera();
    return drawing != nullptr && drawing->hasContent() && sceneCamera != nullptr && !sceneCamera->isViewSaved() &&
           (scene.getStateFlags() & viewScene::kStateNoSaveQuestion) == 0 && !drawing->isSaved();
}

// 6 Yes, 7 No, 2 Cancel.
int askToKeepCamera()
{
    std::vector<std::string> pieces = splitDialogStrings(loadResourceString(kSaveElevationString));
    pieces.resize(std::max<size_t>(pieces.size(), 2));
    return host::messageBox(pieces[1], pieces[0], host::kMbYesNoCancel | host::kMbIconQuestion);
}

// Whether no other open view of the table shows the document.
bool isLastViewOf(const TovelView& view, const Document& document)
{
    for (int index = 0; index < kMaxViews; ++index) {
        const TovelView* other = getViewSlot(index);
        if (other != nullptr && other != &view && other->isWindowValid() && other->getDocument() == &document) {
            return false;
        }
    }
    return true;
}

} // namespace

bool frameWindow::closeView(TovelView* view)
{
    if (view == nullptr) {
        return true;
    }
    // A view without a window drops the edit of the front plan window.
    mdiWindow* editWindow = view->getMdiWindow();
    if (editWindow == nullptr && getFrontView() != nullptr) {
        editWindow = getFrontView()->getMdiWindow();
    }
    if (auto* planWindow = dynamic_cast<basePlanWindow*>(editWindow)) {
        planWindow->resetEdit();
    }
    if (view->getBasePlanPtr() == nullptr || view->isSharedScene()) {
        return true;
    }
    const std::shared_ptr<Document> document = view->getDocumentHolder();
    if (view->getViewType() == kFloorPlanViewType && document) {
        // Other views of the document that are no floor plan views close first.
        std::vector<TovelView*> others;
        bool otherPlanView = false;
        for (int index = 0; index < kMaxViews; ++index) {
            TovelView* other = getViewSlot(index);
            if (other == nullptr || other == view || other->getDocumentHolder() != document ||
                other->getMdiWindow() == nullptr) {
                continue;
            }
            otherPlanView = otherPlanView || other->getViewType() == kFloorPlanViewType;
            others.push_back(other);
        }
        if (!otherPlanView) {
            for (TovelView* other : others) {
                if (!other->getMdiWindow()->closeWindow()) {
                    return false;
                }
            }
        }
    }
    viewScene* scene = view->getViewScene();
    if (scene != nullptr && asksToKeepCamera(*scene)) {
        const int answer = askToKeepCamera();
        if (answer == host::kIdCancel) {
            return false;
        }
        if (answer == host::kIdYes) {
            scene->takeCameraPosition(view->getDevTrans3());
            if (document) {
                document->takeUndoSnapshot(false);
            }
            scene->getCamera()->saveView(*scene->getCameraPosition());
        }
    }
    const bool lastView = document && isLastViewOf(*view, *document);
    if (lastView && document->confirmClose() == host::kIdCancel) {
        return false;
    }
    if (lastView) {
        // Posted undo and redo would run on what is about to go.
        document->clearPostedRequests();
    }
    if (scene != nullptr || view->getViewType() == kRaytraceViewType) {
        // The scene is the view's own: it goes with the view, and its camera
        // no longer names the view.
        if (scene != nullptr) {
            camera* shown = scene->getCamera();
            cameraSceneClosed(shown, *scene);
        }
        view->setViewScene(nullptr);
        view->setBasePlanPtr(nullptr);
        delete scene;
    }
    if (lastView) {
        // Nothing the user wants is left unsaved: the question above was
        // answered. The window's edits end while their plans still exist;
        // then the plans go, and the document itself with the window that
        // still holds it.
        if (auto* planWindow = dynamic_cast<basePlanWindow*>(view->getMdiWindow())) {
            planWindow->destroyEdits();
        }
        view->setBasePlanPtr(nullptr);
        document->release(true);
    }
    view->stopAutoSaveTimer();
    return true;
}

void frameWindow::showActiveChildTitle()
{
    const wxString current = GetTitle();
    const int suffix = current.Find(" - [");
    wxString title = suffix == wxNOT_FOUND ? current : current.Left(static_cast<size_t>(suffix));
    // The front view follows every activation. The toolkit's own answer lags:
    // it tells a child that it is active while its tab is still switching
    // (the tab not shown yet, the old one still current), and names no
    // active child while a closed one waits to be deleted.
    wxMDIChildFrame* child = nullptr;
    if (const TovelView* front = getFrontView(); front != nullptr && front->getMdiWindow() != nullptr &&
                                                 front->getMdiWindow()->isLive()) {
        child = front->getMdiWindow()->getNativeFrame();
    }
    if (child == nullptr) {
        child = GetActiveChild();
        if (child != nullptr && !child->IsShown()) {
            child = nullptr;
        }
    }
    if (child != nullptr && !child->GetTitle().empty()) {
        title += " - [" + child->GetTitle() + "]";
    }
    if (title != current) {
        SetTitle(title);
    }
}
