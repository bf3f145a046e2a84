#include "host/SpinControlText.h"

#include <dlfcn.h>

#include <wx/spinctrl.h>

namespace host {

bool allowTextInSpinControl(wxSpinCtrl& control)
{
    // The toolkit's own library is already loaded by wx; its setting is
    // looked up there rather than linked, as the toolkit's headers are no
    // part of this build.
    using SetNumeric = void (*)(void* spinButton, int numeric);
    static const auto setNumeric =
        reinterpret_cast<SetNumeric>(dlsym(RTLD_DEFAULT, "gtk_spin_button_set_numeric"));
    void* widget = control.GetHandle();
    if (setNumeric == nullptr || widget == nullptr) {
        return false;
    }
    setNumeric(widget, 0);
    return true;
}

bool setSpinControlText(wxSpinCtrl& control, const char* text)
{
    using SetText = void (*)(void* entry, const char* text);
    static const auto setText = reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_entry_set_text"));
    void* widget = control.GetHandle();
    if (setText == nullptr || widget == nullptr) {
        return false;
    }
    setText(widget, text);
    return true;
}

} // namespace host
