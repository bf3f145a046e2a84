// A frame on the screen holding an OpenGL canvas of a given size, for tests
// that render pictures through a real canvas and read back its pixels.
#pragma once

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "common/TestSupport.h"

namespace testing_support {

// Shows a frame with a double-buffered canvas of width x height at its
// corner; false when the canvas never came on the screen ready to draw.
inline bool openRenderCanvas(const char* title, int width, int height, wxFrame*& frame, wxGLCanvas*& canvas)
{
    ensureGui();
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(width + 40, height + 60));
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    canvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
    frame->Show();
    wxGLCanvas* shown = canvas;
    // Shown is not yet drawable: until the canvas's own window is mapped a
    // context cannot be made current on it, and a render then draws nothing.
    return pumpEventsUntil([shown] {
        if (!shown->IsShownOnScreen()) {
            return false;
        }
        wxGLContext probe(shown);
        return probe.IsOK() && shown->SetCurrent(probe);
    });
}

// Destroys a frame opened above (none: nothing) and lets the toolkit finish.
inline void closeRenderCanvas(wxFrame*& frame)
{
    if (frame != nullptr) {
        frame->Destroy();
        frame = nullptr;
        pumpEventsUntil([] { return false; }, 50);
    }
}

} // namespace testing_support
