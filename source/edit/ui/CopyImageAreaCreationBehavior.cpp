#include "edit/CopyImageAreaCreationBehavior.h"

#include <algorithm>
#include <string>

#include "app/EditingOverlayWindow.h"
#include "app/basePlanWindow.h"
#include "dialogs/FileChooser.h"
#include "edit/ClipboardPicture.h"
#include "edit/PlanRegionPicture.h"
#include "edit/edit.h"
#include "edit/edit2DBox.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/DrawDevice.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kExportTitleText = 8005;
constexpr int kExportFilterText = 2380;
// "The picture of the selected area could not be made, so nothing was
// copied or exported."
constexpr int kPictureNotMade = 272029329;

// Hides the window's editing overlay for a scope, so that neither the band
// nor the handles get into the captured pixels, and shows it again.
class OverlayHidden {
public:
    explicit OverlayHidden(basePlanWindow& window) : mOverlay(window.getPlanWindowOverlay())
    {
        if (mOverlay != nullptr && mOverlay->IsShown()) {
            mOverlay->Show(false);
        } else {
            mOverlay = nullptr;
        }
    }
    ~OverlayHidden()
    {
        if (mOverlay != nullptr) {
            mOverlay->Show(true);
        }
    }
    OverlayHidden(const OverlayHidden&) = delete;
    OverlayHidden& operator=(const OverlayHidden&) = delete;

private:
    EditingOverlayWindow* mOverlay;
};

// The window's pixels of the rectangle, as the window last showed them.
void captureWindowPixels(const basePlanWindow& window, const host::DevRect& rect, ClipboardPicture& picture)
{
    const std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr) {
        return;
    }
    const host::Bitmap& buffer = device->target();
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, buffer.width);
    const int32_t bottom = std::min(rect.bottom, buffer.height);
    if (right <= left || bottom <= top) {
        return;
    }
    picture.bitmapWidth = right - left;
    picture.bitmapHeight = bottom - top;
    picture.bitmapPixels.clear();
    picture.bitmapPixels.reserve(static_cast<size_t>(picture.bitmapWidth) * picture.bitmapHeight);
    for (int32_t y = top; y < bottom; ++y) {
        const auto row = buffer.pixels.begin() + static_cast<ptrdiff_t>(y) * buffer.width;
        picture.bitmapPixels.insert(picture.bitmapPixels.end(), row + left, row + right);
    }
}

} // namespace

CopyImageAreaCreationBehavior::CopyImageAreaCreationBehavior(edit& owner) : DeviceBandBehavior(owner, kCommandSelectObjects)
{
}

bool CopyImageAreaCreationBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject* copy)
{
    // The band is no plan object: nothing is registered after the commit.
    changed.clear();
    TovelView& view = getEdit().getView();
    basePlanWindow* window = view.getWindow();
    if (window == nullptr) {
        VIX_THROW(kVixNullPointer, "getEdit().getView().getBasePlanWindow()");
    }
    const OverlayHidden overlayHidden(*window);
    // The band's corners rounded to pixels, whichever way it was dragged.
    const host::DevRect rect = checkedBand(copy).getRect();
    bool cancelled = false;
    const std::unique_ptr<PlanRegionPicture> picture =
        renderPlanRegionPicture(view.getBasePlanPtr(), rect.left, rect.top, rect.right, rect.bottom, &view, cancelled);
    if (cancelled) {
        return false;
    }

    if (getEdit().getMode() == kExportPictureCommand) {
        if (picture == nullptr) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPictureNotMade, nullptr, {});
            return false;
        }
        std::string path;
        if (!chooseFile(window->getCanvas(), kChooseFileSave, path, std::string(), "*.svg", -1,
                        loadResourceString(kExportTitleText), loadResourceString(kExportFilterText))) {
            return false;
        }
        if (!picture->writeSvg(path)) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPictureNotMade, nullptr, path);
            return false;
        }
        return true;
    }

    ClipboardPicture delivered;
    if (picture != nullptr) {
        delivered.svg = picture->toSvg();
    }
    if (window->isPlanWindow()) {
        captureWindowPixels(*window, rect, delivered);
    }
    // A clipboard that refuses the picture has copied nothing: the user is
    // told, and the gesture does not count as done.
    if (!setClipboardPicture(delivered)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPictureNotMade, nullptr, {});
        return false;
    }
    return true;
}
