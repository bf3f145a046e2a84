#pragma once
// Puts back the toolkit's application instance that a test's own application
// object took over when it was made.
#include <wx/app.h>

namespace testing_support {

class AppInstanceGuard {
public:
    AppInstanceGuard() : mWas(wxApp::GetInstance()) {}
    ~AppInstanceGuard() { wxApp::SetInstance(mWas); }
    AppInstanceGuard(const AppInstanceGuard&) = delete;
    AppInstanceGuard& operator=(const AppInstanceGuard&) = delete;

private:
    wxAppConsole* mWas;
};

} // namespace testing_support
