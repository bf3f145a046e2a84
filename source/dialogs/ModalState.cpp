// Keeps the flag of shell/ModalState.h in step with the toolkit's modal runs.
#include <wx/modalhook.h>

#include "shell/ModalState.h"

namespace {

// The toolkit tells every modal run's start and end; nested ones are counted.
class ModalStateHook : public wxModalDialogHook {
public:
    ModalStateHook() { Register(); }

protected:
    int Enter(wxDialog*) override
    {
        ++mDepth;
        gModalDialogActive = true;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        mDepth = mDepth > 0 ? mDepth - 1 : 0;
        gModalDialogActive = mDepth > 0;
    }

private:
    int mDepth = 0;
};

ModalStateHook gHook;

} // namespace
