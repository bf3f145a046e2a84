#include "app/frameWindow.h"

#include "app/applicationManager.h"

frameWindow* gFrameWindow = nullptr;

frameWindow::frameWindow()
    : wxMDIParentFrame(nullptr, wxID_ANY, "Olvaro", wxDefaultPosition, wxSize(1024, 768))
{
    gFrameWindow = this;
    CreateStatusBar();
    Bind(wxEVT_CLOSE_WINDOW, &frameWindow::onClose, this);
}

frameWindow::~frameWindow()
{
    if (gFrameWindow == this) {
        gFrameWindow = nullptr;
    }
}

void frameWindow::onClose(wxCloseEvent& event)
{
    if (gApp != nullptr) {
        gApp->savePreferences();
    }
    Destroy();
    event.Skip(false);
}
