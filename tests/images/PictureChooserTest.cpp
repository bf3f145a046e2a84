// The picture chooser: the chooser with its preview box, titled and
// filtered for the six picture kinds; a cancel empties the path.
#include <string>

#include <gtest/gtest.h>

#include "images/PictureChooser.h"
#include "shell/FileChooser.h"

// Each pass swaps the chooser for a hook that records the choice it is handed and answers from the
// case, so no window opens. The returned flag and the path are both checked against that answer.
TEST(PictureChooser, ItAsksWithThePreviewForTheSixPictureKinds)
{
    struct Case {
        bool pick;
        std::string answer;
    };
    for (const Case& c : {Case{true, "/plans/brick.png"}, Case{false, ""}}) {
        FileChoice asked;
        const FileChooserHook previous = setFileChooserHook([&](const FileChoice& choice, std::string& path) {
            asked = choice;
            path = c.pick ? c.answer : std::string();
            return c.pick;
        });
        // Filled beforehand, so an empty path after the cancelled case shows that the old value
        // did not survive.
        std::string path = "left over";
        const bool chosen = choosePictureFile(path);
        // Put back within the pass, because the hook refers to asked and c, which end with it.
        setFileChooserHook(previous);
        EXPECT_EQ(chosen, c.pick);
        EXPECT_EQ(path, c.answer);
        EXPECT_EQ(asked.title, "Import Picture File");
        EXPECT_TRUE(asked.preview);
        EXPECT_EQ(asked.mode, kChooseFileOpen);
        EXPECT_FALSE(asked.several);
        // Searching backwards from position 0 can match only there, so the filter has to begin
        // with the combined entry.
        EXPECT_EQ(asked.filter.rfind("Picture Files (*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx),", 0), 0u) << asked.filter;
        for (const char* kind : {"*.jpg", "*.bmp", "*.png", "*.gif", "*.tif", "*.pcx"}) {
            EXPECT_NE(asked.filter.find(std::string("(") + kind + "),"), std::string::npos) << kind;
        }
    }
}
