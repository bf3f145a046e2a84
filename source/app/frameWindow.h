#pragma once
// The main MDI frame of the program.
#include <wx/mdi.h>

class frameWindow : public wxMDIParentFrame {
public:
    frameWindow();
    ~frameWindow() override;

private:
    void onClose(wxCloseEvent& event);
};

// The main frame while it exists, else null.
extern frameWindow* gFrameWindow;
