// The font faces the font lists offer are looked up while the program starts,
// not when the first list opens.
#include <gtest/gtest.h>

#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/TestSupport.h"
#include "dialogwidgets/FontFaceComboCtrl.h"

TEST(FontCacheAtStart, InitialisingTheSystemFontsLooksUpTheFaces)
{
    testing_support::ensureGui();
    if (isFontCacheBuilt()) {
        // An earlier test of this process opened a font list.
        GTEST_SKIP() << "the faces were looked up before this test";
    }
    testing_support::AppInstanceGuard instance;
    applicationManager app;
    app.initSystemFonts();
    EXPECT_TRUE(isFontCacheBuilt());
    EXPECT_FALSE(listedFontFaces(getFontCache()).empty());
}
