#include "images/CreateFromImageStrategy.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "images/Backdrop.h"
#include "images/imageFiles.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMyBackdropsFolder = 2120;
constexpr int kNewBackdropName = 2125;
} // namespace

std::string firstFreePicturePath(const std::string& base)
{
    std::error_code error;
    std::string path = base + ".jpg";
    for (int n = 1; fs::exists(path, error); ++n) {
        path = base + "_" + std::to_string(n) + ".jpg";
    }
    return path;
}

bmpBox* BackdropFromImageStrategy::create(const imageObj& picture)
{
    const fs::path folder = fs::path(getUserBackdropsFolder()) / loadResourceString(kMyBackdropsFolder);
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string path = firstFreePicturePath((folder / loadResourceString(kNewBackdropName)).string());
    if (!saveImageAsJpeg(picture, path)) {
        return nullptr;
    }
    auto backdrop = std::make_shared<Backdrop>();
    backdrop->setImagePath(path);
    auto element = std::make_shared<libObjectElement>(backdrop, true);
    element->setName(fs::path(path).stem().string());
    element->setCategory(kLibraryCategory);
    if (!libraryManager::getInstance().addUserElement(std::move(element), loadResourceString(kMyBackdropsFolder))) {
        // Reported by the library; a picture no element names is not kept.
        fs::remove(path, error);
    }
    return nullptr;
}
