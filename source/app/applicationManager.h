#pragma once
// The application object: starts the program, opens the main frame and ends
// the program when the frame closes.
#include <string>
#include <wx/app.h>

#include "host/DrawDevice.h"

class fontObj;

class applicationManager : public wxApp {
public:
    applicationManager();
    ~applicationManager() override;

    bool OnInit() override;
    int OnExit() override;
    // Exceptions that leave an event handler are reported, not fatal.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    // The program's plain small font, not antialiased; owned by the caller.
    static host::Font* createFont(int32_t height = 15, int32_t width = 5,
                                  int32_t weight = host::kFontWeightNormal, const std::string& face = "Arial");
    // The cached outline metrics of a font, per unit of size.
    static const host::FontMetricsRecord& findOrAddFont(const fontObj& font);
};

// Sets up what the program needs before any window exists: the data folder,
// the message log header. Used by the application and by tests.
void initializeProgramEnvironment();
