// The font faces the font lists offer are looked up while the program starts,
// not when the first list opens.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/TestSupport.h"
#include "dialogwidgets/FontFaceComboCtrl.h"

// The cache is the process's own and the first font list of any test fills
// it, so the start-up is watched in a process of its own, in which nothing
// has looked the faces up before.
TEST(FontCacheAtStart, InitialisingTheSystemFontsLooksUpTheFaces)
{
    EXPECT_EXIT(
        {
            testing_support::ensureGui();
            if (isFontCacheBuilt()) {
                std::_Exit(2);
            }
            testing_support::AppInstanceGuard instance;
            applicationManager app;
            app.initSystemFonts();
            const bool built = isFontCacheBuilt();
            std::_Exit(built && !listedFontFaces(getFontCache()).empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "exit code 2: the cache was built before the start; 1: the start did not build it";
}
