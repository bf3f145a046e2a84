/*
 * Turns a picture from outside into a box in a plan view or into a library element backed by a new
 * JPEG file. The file-saving kinds share one create method, which encodes the picture, writes it
 * under a free name, asks the subclass for the object and hands the element to the library. Each
 * step runs after the one before it succeeded, and a file whose element is refused is removed
 * again.
 */
#include "images/CreateFromImageStrategy.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "edit/WaitCursorManager.h"
#include "foundation/FileUtils.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "images/Backdrop.h"
#include "images/bmpBox.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

namespace fs = std::filesystem;

std::string writeNewPictureFile(const std::string& base, const std::vector<uint8_t>& bytes)
{
    // A run of names each of which exists cannot be endless.
    constexpr int kMostNames = 100000;
    for (int n = 0; n < kMostNames; ++n) {
        const std::string path = n == 0 ? base + ".jpg" : base + "_" + std::to_string(n) + ".jpg";
        // O_EXCL makes the test for an existing name and the creation one step, so two programs
        // saving at once cannot both get the same name.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            // A taken name leads to the next number. Other errors, such as a missing folder, would
            // most likely repeat for each name, so they end the search.
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        const bool written = writeAll(descriptor, bytes.data(), bytes.size());
        // Syncing is skipped after a failed write, but the close below runs in either case, so the
        // descriptor is not leaked.
        const bool synced = written && syncDescriptor(descriptor, path);
        const bool closed = closeDescriptor(descriptor, path);
        if (!written || !synced || !closed) {
            ::unlink(path.c_str());
            return {};
        }
        return path;
    }
    return {};
}

namespace {

bool viewShowsPlanPicture(const TovelView* view)
{
    return view != nullptr && !view->is3DView() && view->getBasePlanPtr() != nullptr;
}

} // namespace

bmpBox* BmpBoxFromImageStrategy::create(const imageObj& picture)
{
    TovelView* view = getFrontView();
    if (!viewShowsPlanPicture(view)) {
        // The front window shows no plan (a 3D view, the materials list):
        // the first open plan window takes the picture and comes to the
        // front, so that the user sees where it went.
        view = nullptr;
        // The loop stops at the first fitting slot, because view is no longer null then.
        for (int slot = 0; slot < kMaxViews && view == nullptr; ++slot) {
            TovelView* candidate = getViewSlot(slot);
            if (candidate != nullptr && candidate->isWindowValid() && viewShowsPlanPicture(candidate)) {
                view = candidate;
                activateWindowOfView(*view);
            }
        }
    }
    if (view == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNoPlanViewMessage);
        return nullptr;
    }
    bmpBox* box = createBmpBoxFromImage(view, &picture);
    if (box != nullptr) {
        view->invalidateObject(box, 2);
    }
    return box;
}

bmpBox* FileSavingImageStrategy::create(const imageObj& picture)
{
    // Declared at function level so that the guard, when one is made, lasts until create returns.
    std::optional<ScopedWaitCursorDisable> waitCursorOff;
    if (keepsWaitCursorOff()) {
        waitCursorOff.emplace();
    }
    const std::string subFolder = loadResourceString(getSubFolderString());
    const fs::path folder = fs::path(getDataFolder()) / subFolder;
    std::error_code error;
    // The error is not looked at: without the folder the file cannot be opened below, and the
    // empty path ends the method.
    fs::create_directories(folder, error);
    std::vector<uint8_t> bytes;
    // Encoding happens before a file is created, so a picture that cannot be encoded leaves
    // nothing on disk.
    if (!encodeImageAsJpeg(picture, bytes)) {
        return nullptr;
    }
    const std::string path = writeNewPictureFile((folder / loadResourceString(getFileNameString())).string(), bytes);
    if (path.empty()) {
        return nullptr;
    }
    auto element = std::make_shared<libObjectElement>(makeObject(picture, path), true);
    // The title follows the name really used: "Picture_2.jpg" gives the element "Picture_2".
    element->setName(fs::path(path).stem().string());
    if (getLibraryCategory() >= 0) {
        element->setCategory(getLibraryCategory());
    }
    if (!libraryManager::getInstance().addUserElement(std::move(element), subFolder)) {
        // Reported by the library; a picture no element names is not kept.
        fs::remove(path, error);
    }
    // Null on success as well, since no box was placed.
    return nullptr;
}

std::string BackdropFromImageStrategy::getDataFolder() const
{
    return getUserBackdropsFolder();
}

std::shared_ptr<lobject> BackdropFromImageStrategy::makeObject(const imageObj&, const std::string& path) const
{
    auto backdrop = std::make_shared<Backdrop>();
    backdrop->setPath(path, true);
    return backdrop;
}

std::string ImageFromImageStrategy::getDataFolder() const
{
    return getUserImagesFolder();
}

std::shared_ptr<lobject> ImageFromImageStrategy::makeObject(const imageObj&, const std::string& path) const
{
    auto billboard = std::make_shared<BillBoard>(nullptr);
    billboard->setImagePath(path);
    return billboard;
}

std::string MaterialFromImageStrategy::getDataFolder() const
{
    return getUserTexturesFolder();
}

std::shared_ptr<lobject> MaterialFromImageStrategy::makeObject(const imageObj& picture, const std::string& path) const
{
    auto material = std::make_shared<matDesc>();
    material->setTexture(path, false);
    material->setName(fs::path(path).stem().string());
    material->setTextureSize(0.0, 0.0);
    rgbColor average;
    // The colour is set when an average was found and the picture has unmasked pixels; otherwise
    // the material keeps its own.
    if (picture.averageColor(average) && picture.hasUnmaskedPixels()) {
        material->setColour(average);
    }
    return material;
}
