#pragma once
// The application object: starts the program, opens the main frame and ends
// the program when the frame closes.
#include <wx/app.h>

class applicationManager : public wxApp {
public:
    applicationManager();
    ~applicationManager() override;

    bool OnInit() override;
    int OnExit() override;
    // Exceptions that leave an event handler are reported, not fatal.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;
};

// Sets up what the program needs before any window exists: the data folder,
// the message log header. Used by the application and by tests.
void initializeProgramEnvironment();
