// The render window's own menu commands.
#include "view3d/RenderContextScope.h"
#include "view3d/RenderOptions.h"
#include "view3d/RenderWindowState.h"

namespace {

// These ids are the keys of the command table below, so each must stay distinct or a later entry
// would replace an earlier one.
constexpr int32_t kFinalViewCommand = 320;
constexpr int32_t kFinalViewWithShadowsCommand = 313;
constexpr int32_t kToggleSmoothFacesCommand = 325;
constexpr int32_t kToggleTexturesCommand = 23459;
constexpr int32_t kRepaintCommand = 400;
constexpr int32_t kToggleTrianglesCommand = 306;
constexpr int32_t kToggleSunlightCommand = 308;
constexpr int32_t kToggleFogCommand = 309;
constexpr int32_t kToggleShadowsCommand = 310;

} // namespace

// Reloads the options from the preference record and marks the scene for rebuilding before the
// window is refreshed, so the next drawing starts from the new options.
void Render3DWindow::enterFinalView(bool withShadows)
{
    State& state = *mState;
    dropDisplayLists();
    state.rebuildNeeded = true;
    state.options.loadFinal(readRenderPreferenceRecord(true));
    // This comes after loadFinal so that the loaded record cannot undo it. Without withShadows the
    // setting stays as loadFinal left it.
    if (withShadows) {
        state.options.shadows = true;
    }
    refreshWindow();
}

void Render3DWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    // Built once, on the first call, and shared by all render windows. The handlers therefore
    // capture nothing and get their window as an argument, and the address handed out below stays
    // valid.
    static const CommandTable table = [] {
        CommandTable t;
        // The cast is unchecked: it relies on this table being used only with a Render3DWindow.
        t[kFinalViewCommand] = [](mdiWindow& w, int32_t) { static_cast<Render3DWindow&>(w).enterFinalView(false); };
        t[kFinalViewWithShadowsCommand] = [](mdiWindow& w, int32_t) {
            static_cast<Render3DWindow&>(w).enterFinalView(true);
        };
        t[kToggleSmoothFacesCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            window.getOptions().smoothFaces = !window.getOptions().smoothFaces;
            // A compiled display list replays what was recorded in it, so the lists go before the
            // refresh for the new setting to show.
            window.dropDisplayLists();
            window.refreshWindow();
        };
        t[kToggleTrianglesCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            window.getOptions().useTriangles = !window.getOptions().useTriangles;
            window.refreshWindow();
        };
        t[kToggleSunlightCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            window.getOptions().sunlight = !window.getOptions().sunlight;
            window.dropDisplayLists();
            // The lights are gathered again after the option changes and before the refresh, so
            // the refresh works with the new set.
            window.collectLights();
            window.refreshWindow();
        };
        t[kToggleFogCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            window.getOptions().fog = !window.getOptions().fog;
            window.refreshWindow();
        };
        t[kToggleShadowsCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            window.getOptions().shadows = !window.getOptions().shadows;
            window.refreshWindow();
        };
        t[kRepaintCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Render3DWindow&>(w);
            // Repaint changes no option; it only has the CAD overlays made anew along with the
            // picture.
            window.invalidateCADOverlays();
            window.refreshWindow();
        };
        t[kToggleTexturesCommand] = [](mdiWindow& w, int32_t) { static_cast<Render3DWindow&>(w).toggleTextures(); };
        return t;
    }();
    // The window's own table goes in ahead of those the base class adds.
    tables.push_back(&table);
    Base3DWindow::collectCommandTables(tables);
}
