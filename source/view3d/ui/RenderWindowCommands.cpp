// The render window's own menu commands, their states and its context menu.
#include <memory>
#include <string>

#include <wx/menu.h>

#include "app/DisplayOptionsCommand.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "app/frameWindow.h"
#include "dialogs/AdjustLights.h"
#include "dialogs/prefs3dDlg.h"
#include "edit/EditInfo.h"
#include "host/KeyState.h"
#include "shell/CommandIds.h"
#include "shell/CommandLabel.h"
#include "shell/TovelView.h"
#include "view3d/DeleteFaceBehavior.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderOptions.h"
#include "view3d/ui/RenderTechniquesDlg.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/viewScene.h"

namespace {

constexpr int32_t kFinalViewCommand = 320;
constexpr int32_t kFinalViewWithShadowsCommand = 313;
constexpr int32_t kToggleSmoothFacesCommand = 325;
constexpr int32_t kToggleTexturesCommand = 23459;
constexpr int32_t kRepaintCommand = 400;
constexpr int32_t kToggleTrianglesCommand = 306;
constexpr int32_t kToggleWireframeCommand = 307;
constexpr int32_t kToggleSunlightCommand = 308;
constexpr int32_t kToggleFogCommand = 309;
constexpr int32_t kToggleShadowsCommand = 310;
constexpr int32_t kAdjustSunlightCommand = 311;
constexpr int32_t kAllShadowsCommand = 314;
constexpr int32_t kShadowLinesCommand = 315;
constexpr int32_t kShadowVolumesCommand = 316;
constexpr int32_t kClipShadowVolumesCommand = 317;
constexpr int32_t kShadowBuffersCommand = 318;
constexpr int32_t kLinkedShadowDebugCommand = 324;
constexpr int32_t kColorOffCommand = 427;
constexpr int32_t kCrossSectionSliderCommand = 20065;
constexpr int32_t kGlassHouseCommand = 818;
constexpr int32_t kTechniqueOptionsCommand = 816;
constexpr int32_t kBackdropCommand = 426;
constexpr int32_t kDisplayOptionsCommand = 406;
constexpr int32_t kObjectDetailsCommand = 819;

// A command of the context menu under its menu text (else its name);
// left out when it has neither.
void appendContextCommand(wxMenu& menu, int32_t id, bool checkable)
{
    std::string label = getCommandMenuText(id);
    if (label.empty()) {
        label = getCommandLabel(id, true);
    }
    if (label.empty() || gMenuMgr == nullptr) {
        return;
    }
    if (checkable) {
        gMenuMgr->appendCheckItem(&menu, id, label, {});
    } else {
        gMenuMgr->appendItem(&menu, id, label, {}, nullptr, kMenuItemNormal);
    }
}

Render3DWindow& renderWindow(mdiWindow& w)
{
    return static_cast<Render3DWindow&>(w);
}

// A shadow display switch of the debug items: flipped, then drawn again.
template <bool RenderOptions::*Option>
void flipShadowOption(mdiWindow& w, int32_t)
{
    Render3DWindow& window = renderWindow(w);
    window.getOptions().*Option = !(window.getOptions().*Option);
    window.refreshWindow();
}

} // namespace

void Render3DWindow::enterFinalView(bool withShadows)
{
    State& state = *mState;
    dropDisplayLists();
    state.rebuildNeeded = true;
    state.options.loadFinal(readRenderPreferenceRecord(true));
    if (withShadows) {
        state.options.shadows = true;
    }
    refreshWindow();
}

bool Render3DWindow::restoreDeletedSurfaces()
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    return scene != nullptr && scene->undoFaceDeletion();
}

void Render3DWindow::onDeleteSurfaceCommand()
{
    EditInfo* edits = getEditInfo();
    if (edits != nullptr && edits->getMode() == kDeleteSurfaceCommand) {
        if (restoreDeletedSurfaces()) {
            markForRebuild();
        }
    } else {
        onModeCommand(kDeleteSurfaceCommand);
    }
    refreshWindow();
}

void Render3DWindow::onUndoCommand()
{
    if (restoreDeletedSurfaces()) {
        mState->rebuildNeeded = true;
        refreshWindow();
        return;
    }
    onUndo();
    markForRebuild();
    refreshWindow();
}

void Render3DWindow::onRedoCommand()
{
    onRedo();
    markForRebuild();
    refreshWindow();
}

void Render3DWindow::toggleRenderedColor()
{
    toggleColor();
    dropDisplayLists();
    resetTextures();
}

bool Render3DWindow::adjustSunlight()
{
    if (!openAdjustLights(getViewPtr(), gFrameWindow, &mState->lights)) {
        return false;
    }
    takeSunLight();
    collectRoomsAndLights();
    collectLights();
    dropDisplayLists();
    refreshWindow();
    return true;
}

void Render3DWindow::flipAllFacesCastShadows()
{
    getOptions().allFacesCastShadows = !getOptions().allFacesCastShadows;
    recollectShadowCasters();
    refreshWindow();
}

void Render3DWindow::flipLinkedShadowDebug()
{
    RenderOptions& options = getOptions();
    options.linkedShadowDebug = !options.linkedShadowDebug;
    options.allFacesCastShadows = options.linkedShadowDebug;
    options.clipShadowVolumes = options.linkedShadowDebug;
    dropDisplayLists();
    collectLights();
    if (options.shadows) {
        recollectShadowCasters();
    }
    refreshWindow();
}

void Render3DWindow::onOptionsChanged()
{
    if (mState->mainList != nullptr) {
        mState->mainList->valid = 0;
    }
    refreshWindow();
}

void Render3DWindow::onCrossSectionSlider()
{
    leaveFinalView();
    refreshWindow();
    showCrossSectionSlider(getViewPtr());
}

void Render3DWindow::invalidateAll3DWindows()
{
    TovelView* own = getViewPtr();
    Document* document = own != nullptr ? own->getDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view != nullptr && view->getDocument() == document && view->getViewScene() != nullptr &&
            view->isWindowValid()) {
            view->invalidateWindow(true);
        }
    }
}

void Render3DWindow::deleteSelection()
{
    EditInfo* edits = getEditInfo();
    if (edits == nullptr || edits->getEdit() == nullptr) {
        return;
    }
    mState->rebuildNeeded = true;
    Base3DWindow::deleteSelection();
    leaveFinalView();
    if (mState->mainList != nullptr) {
        mState->mainList->valid = 0;
    }
    refreshWindow();
}

bool Render3DWindow::editDisplayOptions()
{
    if (!showDisplayOptions(*this)) {
        return false;
    }
    markForRebuild();
    dropDisplayLists();
    resetTextures();
    refreshWindow();
    return true;
}

void Render3DWindow::toggleObjectDetails(int32_t id)
{
    toggleDetails(id);
    classifyAllFaces();
    dropDisplayLists();
    refreshWindow();
}

std::unique_ptr<wxMenu> Render3DWindow::buildContextMenu(bool shiftDown) const
{
    if (drawsVectorView()) {
        return nullptr;
    }
    auto menu = std::make_unique<wxMenuWrapper>();
    appendContextCommand(*menu, kFinalViewCommand, false);
    appendContextCommand(*menu, kFinalViewWithShadowsCommand, false);
    if (!isInteriorView()) {
        appendContextCommand(*menu, kToggleSunlightCommand, true);
    }
    appendContextCommand(*menu, kGlassHouseCommand, false);
    appendContextCommand(*menu, kTechniqueOptionsCommand, false);
    appendContextCommand(*menu, kCrossSectionSliderCommand, false);
    if (shiftDown) {
        menu->AppendSeparator();
        appendContextCommand(*menu, kToggleShadowsCommand, false);
        const RenderOptions& options = mState->options;
        if (options.shadows) {
            menu->AppendSeparator();
            const auto item = [&menu](int32_t id, const char* text) { menu->Append(id, wxString::FromUTF8(text), ""); };
            item(kAllShadowsCommand, options.allFacesCastShadows ? "Some Shadows" : "All Shadows");
            item(kShadowLinesCommand, options.showShadowLines ? "Hide Lines" : "Show Lines");
            item(kShadowVolumesCommand, options.showShadowVolumes ? "Hide Volumes" : "Show Volumes");
            item(kShadowBuffersCommand, options.showShadowBuffers ? "Hide Buffers" : "Show Buffers");
            item(kClipShadowVolumesCommand, options.clipShadowVolumes ? "Don't Clip Volumes" : "Clip Volumes");
        }
    }
    return menu;
}

void Render3DWindow::showEditContextMenu(int32_t x, int32_t y)
{
    if (drawsVectorView()) {
        Base3DWindow::showEditContextMenu(x, y);
        return;
    }
    const std::unique_ptr<wxMenu> menu = buildContextMenu(host::isKeyDown(host::Key::Shift));
    if (menu != nullptr) {
        popUpContextMenu(*menu, x, y);
    }
}

void Render3DWindow::updateCommandStates(wxMenuBar* menuBar)
{
    if (menuBar == nullptr) {
        return;
    }
    const auto enable = [menuBar](int32_t id, bool on) {
        if (gMenuMgr != nullptr) {
            gMenuMgr->enableCommand(menuBar, id, on);
        } else if (menuBar->FindItem(id) != nullptr) {
            menuBar->Enable(id, on);
        }
    };
    const bool vector = drawsVectorView();
    enable(kColorOffCommand, vector);
    for (const int32_t id : {kFinalViewCommand, kFinalViewWithShadowsCommand, kToggleTexturesCommand,
                             kCrossSectionSliderCommand}) {
        enable(id, !vector);
    }
    // Print stays as the frame has it: a rendered view prints its picture
    // as well as a vector view prints its lines.
    if (wxMenuItem* item = menuBar->FindItem(kToggleTexturesCommand); item != nullptr && item->IsCheckable()) {
        item->Check(readRenderPreferenceRecord(false).textures);
    }
}

void Render3DWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    static const CommandTable table = [] {
        CommandTable t;
        t[kFinalViewCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).enterFinalView(false); };
        t[kFinalViewWithShadowsCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).enterFinalView(true); };
        t[kToggleSmoothFacesCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().smoothFaces = !window.getOptions().smoothFaces;
            window.dropDisplayLists();
            window.refreshWindow();
        };
        t[kToggleTrianglesCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().useTriangles = !window.getOptions().useTriangles;
            window.refreshWindow();
        };
        t[kToggleWireframeCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().wireframe = !window.getOptions().wireframe;
            window.dropDisplayLists();
            window.refreshWindow();
        };
        t[kToggleSunlightCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().sunlight = !window.getOptions().sunlight;
            window.dropDisplayLists();
            window.collectLights();
            window.refreshWindow();
        };
        t[kToggleFogCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().fog = !window.getOptions().fog;
            window.refreshWindow();
        };
        t[kToggleShadowsCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.getOptions().shadows = !window.getOptions().shadows;
            window.refreshWindow();
        };
        t[kAdjustSunlightCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).adjustSunlight(); };
        t[kAllShadowsCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).flipAllFacesCastShadows(); };
        t[kShadowLinesCommand] = flipShadowOption<&RenderOptions::showShadowLines>;
        t[kShadowVolumesCommand] = flipShadowOption<&RenderOptions::showShadowVolumes>;
        t[kShadowBuffersCommand] = flipShadowOption<&RenderOptions::showShadowBuffers>;
        t[kClipShadowVolumesCommand] = flipShadowOption<&RenderOptions::clipShadowVolumes>;
        t[kLinkedShadowDebugCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).flipLinkedShadowDebug(); };
        t[kRepaintCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            window.invalidateCADOverlays();
            window.refreshWindow();
        };
        t[kToggleTexturesCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).toggleTextures(); };
        t[kDeleteSurfaceCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).onDeleteSurfaceCommand(); };
        t[kCommandUndo] = [](mdiWindow& w, int32_t) { renderWindow(w).onUndoCommand(); };
        t[kCommandRedo] = [](mdiWindow& w, int32_t) { renderWindow(w).onRedoCommand(); };
        t[kColorOffCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).toggleRenderedColor(); };
        t[kCrossSectionSliderCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).onCrossSectionSlider(); };
        t[kTechniqueOptionsCommand] = [](mdiWindow& w, int32_t) { showRenderTechniquesDialog(w.getViewPtr()); };
        // The backdrop shows in every 3D view of the document.
        t[kBackdropCommand] = [](mdiWindow& w, int32_t) {
            auto& window = renderWindow(w);
            if (show3DBackdropDialog(window.getViewPtr())) {
                window.invalidateAll3DWindows();
            }
        };
        t[kDisplayOptionsCommand] = [](mdiWindow& w, int32_t) { renderWindow(w).editDisplayOptions(); };
        t[kObjectDetailsCommand] = [](mdiWindow& w, int32_t id) { renderWindow(w).toggleObjectDetails(id); };
        return t;
    }();
    tables.push_back(&table);
    Base3DWindow::collectCommandTables(tables);
}
