// Adjusting a light a rendered view shines with: the dialog of the object
// the light comes from, through an edit of that object alone.
#include "view3d/OpenglLight.h"

#include "app/coreWindow.h"
#include "dialogs/MessageBoxes.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "electrical/ui/sunlightDialog.h"
#include "shell/TovelView.h"
#include "view3d/plight.h"

namespace {

constexpr int kDefaultLightsText = 2858;    // "Can't adjust default lights."
constexpr int kAdjustLightsCaption = 2859;  // "Adjust Lights"

// An edit of the view on the object alone, given back when the scope ends.
class ObjectEditScope {
public:
    ObjectEditScope(TovelView& view, lobject& object) : mEdit(new edit(view)) { mEdit->setObject(&object); }
    ~ObjectEditScope()
    {
        mEdit->setObject(nullptr);
        edit::destroy(mEdit);
    }
    ObjectEditScope(const ObjectEditScope&) = delete;
    ObjectEditScope& operator=(const ObjectEditScope&) = delete;
    edit& get() { return *mEdit; }

private:
    edit* mEdit;
};

} // namespace

bool adjustLight(TovelView* view, coreWindow* parent, const OpenglLight* light)
{
    if (view == nullptr || light == nullptr) {
        return false;
    }
    if (auto* source = dynamic_cast<plight*>(light->owner); source != nullptr) {
        // Lights placed in the plan have no dialog here; the sun has its own.
        if ((source->getFlags() & plight::kLightIsSun) == 0) {
            return false;
        }
        ObjectEditScope scope(*view, *source);
        sunlightDialog dialog(scope.get(), parent);
        return dialog.doModal() > 0;
    }
    if (auto* fixture = dynamic_cast<Electrical*>(light->owner); fixture != nullptr) {
        ObjectEditScope scope(*view, *fixture);
        const bool changed = fixture->openDialog(scope.get()) > 0;
        if (changed) {
            view->invalidateWindow(true);
        }
        return changed;
    }
    showWarningById(parent != nullptr ? parent->getWxWindow() : nullptr, kDefaultLightsText, kAdjustLightsCaption);
    return false;
}
