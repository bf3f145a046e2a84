#pragma once
// A window wrapper that owns no window: it is given a toolkit window (a
// dialog's page, a control of a dialog) and serves the window interface for it.
#include "app/coreWindow.h"

class coreWindowDeprecated : public coreWindow {
public:
    coreWindowDeprecated() = default;
    explicit coreWindowDeprecated(wxWindow* handle) : mHandle(handle) {}

    wxWindow* getWxWindow() const override { return mHandle; }
    wxWindow* getHandle() const { return mHandle; }
    void setHandle(wxWindow* handle) { mHandle = handle; }

private:
    wxWindow* mHandle = nullptr;
};
