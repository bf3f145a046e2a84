/*
 * Picks one of three ways to end a window: toolkit destruction, a delete queued on wxTheApp, or an
 * immediate delete without one.
 */
#include "app/FinishableWindow.h"

#include <wx/app.h>
#include <wx/window.h>

void disposeFinishedWindow(FinishableWindow* window)
{
    if (window == nullptr) {
        return;
    }
    if (auto* native = dynamic_cast<wxWindow*>(window)) {
        native->Destroy();
        return;
    }
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([window] { delete window; });
    } else {
        delete window;
    }
}
