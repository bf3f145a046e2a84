#pragma once
// The button pictures' search folders are found again from the program
// folder when the guard starts and when it ends, so that a test may point
// the program folder elsewhere and leave the lookup as it found it.
#include "images/ui/ButtonBitmaps.h"

namespace testing_support {

struct ButtonFoldersFoundAgain {
    ButtonFoldersFoundAgain() { getButtonFileSystem().forgetSearchFolders(); }
    ~ButtonFoldersFoundAgain() { getButtonFileSystem().forgetSearchFolders(); }
    ButtonFoldersFoundAgain(const ButtonFoldersFoundAgain&) = delete;
    ButtonFoldersFoundAgain& operator=(const ButtonFoldersFoundAgain&) = delete;
};

} // namespace testing_support
