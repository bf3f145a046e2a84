#include "images/PictureChooser.h"

#include "app/frameWindow.h"
#include "shell/FileChooser.h"
#include "shell/StringTable.h"

namespace {

constexpr int kImportPictureTitle = 2849;
constexpr int kPictureFileFilter = 2397;

} // namespace

namespace {

// Picture boxes without a file ask the user through the chooser.
const bool gPictureQuestionInstalled = (setPictureFileQuestion(choosePictureFile), true);

} // namespace

bool choosePictureFile(std::string& path)
{
    return choosePreviewFile(gFrameWindow, kChooseFileOpen, path, {}, {}, -1, loadResourceString(kImportPictureTitle),
                             loadResourceString(kPictureFileFilter));
}
