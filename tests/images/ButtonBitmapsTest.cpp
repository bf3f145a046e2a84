// Button pictures: found by name below the program folder's
// "resources/buttons/" and nowhere else, and kept in one image list per
// picture size, replaced in place and given back.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "common/TestSupport.h"
#include "images/ui/ButtonBitmaps.h"
#include "shell/AppPaths.h"

namespace {

// One flat colour fills the whole picture, so a test may probe any pixel inside it and know the
// value to expect.
wxBitmap buttonPictureOf(int width, int height, unsigned char red, unsigned char green, unsigned char blue)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return wxBitmap(image);
}

// Puts the program folder back.
class ProgramFolderGuard {
public:
    // Remembers the folder at construction, so the guard has to be made before the test calls
    // setProgramFolder. The destructor also runs when a failed ASSERT leaves the test early.
    ProgramFolderGuard() : mFolder(getProgramFolder()) {}
    ~ProgramFolderGuard()
    {
        setProgramFolder(mFolder);
        // Search folders worked out for the test's folder must not outlive it, so they are dropped
        // after the old folder is back.
        getButtonFileSystem().forgetSearchFolders();
    }
    ProgramFolderGuard(const ProgramFolderGuard&) = delete;
    ProgramFolderGuard& operator=(const ProgramFolderGuard&) = delete;

private:
    std::string mFolder;
};

} // namespace

TEST(ButtonBitmaps, APictureIsFoundByItsNameInTheButtonsFolderAndNeverByAPath)
{
    // Saving and loading PNG needs its image handler registered first.
    wxInitAllImageHandlers();
    ProgramFolderGuard guard;
    const std::filesystem::path program = testing_support::makeTempFolder("button-bitmaps");
    std::filesystem::create_directories(program / "resources" / "buttons");
    ASSERT_TRUE(buttonPictureOf(16, 16, 200, 10, 10)
                    .ConvertToImage()
                    .SaveFile(wxString::FromUTF8((program / "resources/buttons/text_bold.png").string()),
                              wxBITMAP_TYPE_PNG));
    // A picture outside the buttons folder, and a file that is no picture.
    ASSERT_TRUE(buttonPictureOf(16, 16, 0, 0, 200)
                    .ConvertToImage()
                    .SaveFile(wxString::FromUTF8((program / "resources/outside.png").string()), wxBITMAP_TYPE_PNG));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything tries to load it.
    std::ofstream(program / "resources/buttons/broken.png") << "not a picture";
    setProgramFolder(program.string());
    getButtonFileSystem().forgetSearchFolders();

    const auto& folders = getButtonFileSystem().getSearchFolders();
    ASSERT_EQ(folders.size(), 1u);
    // Nothing is put between the two parts, so getProgramFolder() has to end in a separator,
    // although the path set above has none.
    EXPECT_EQ(folders.front(), getProgramFolder() + "resources/buttons/");
    EXPECT_EQ(folders.front().back(), '/');

    const wxBitmap bold = loadButtonBitmap("text_bold.png");
    ASSERT_TRUE(bold.IsOk());
    EXPECT_EQ(bold.GetWidth(), 16);
    EXPECT_EQ(bold.ConvertToImage().GetRed(3, 3), 200);
    // outside.png does exist, so the relative and the absolute path to it must fail because they
    // are paths, not because the file is missing.
    for (const std::string& name : std::vector<std::string>{"missing.png", "broken.png", "../outside.png", "..", "",
                                   (program / "resources/outside.png").string(), "sub/text_bold.png",
                                   "memory:text_bold.png", "x.zip#zip:text_bold.png"}) {
        EXPECT_FALSE(loadButtonBitmap(name).IsOk()) << name;
    }
}

TEST(ButtonBitmaps, PicturesOfOneSizeShareAListReplacedInPlaceAndGivenBack)
{
    // The lists are shared by all handles, so the counts and indices below hold only from an empty
    // start.
    clearButtonImageLists();
    ButtonImage first;
    ButtonImage second;
    ButtonImage large;
    first.setBitmap(buttonPictureOf(16, 16, 255, 0, 0), *wxWHITE);
    second.setBitmap(buttonPictureOf(16, 16, 0, 255, 0), *wxWHITE);
    EXPECT_EQ(getButtonImageListCount(), 1u);
    EXPECT_EQ(first.getIndex(), 0);
    EXPECT_EQ(second.getIndex(), 1);
    EXPECT_EQ(getButtonImageList(wxSize(16, 16)).GetImageCount(), 2);
    large.setBitmap(buttonPictureOf(24, 24, 0, 0, 255), *wxWHITE);
    EXPECT_EQ(getButtonImageListCount(), 2u);
    // Indices count within one size's list: the first 24 x 24 picture gets 0 although two 16 x 16
    // ones exist.
    EXPECT_EQ(large.getIndex(), 0);
    EXPECT_EQ(second.getBitmap().ConvertToImage().GetGreen(4, 4), 255);

    // A new picture for a handle that has one takes its place.
    first.setBitmap(buttonPictureOf(16, 16, 10, 20, 250), *wxWHITE);
    EXPECT_EQ(first.getIndex(), 0);
    EXPECT_EQ(getButtonImageList(wxSize(16, 16)).GetImageCount(), 2);
    // The replaced red picture had blue 0, so 250 can only come from the new one.
    EXPECT_EQ(first.getBitmap().ConvertToImage().GetBlue(4, 4), 250);
    // A bitmap that is not Ok changes nothing.
    first.setBitmap(wxBitmap(), *wxWHITE);
    EXPECT_EQ(first.getIndex(), 0);

    // A handle never given a picture owns no entry, so removing it must leave the other handles'
    // entries alone.
    ButtonImage none;
    none.remove();
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(getButtonImageList(wxSize(16, 16)).GetImageCount(), 2);
    second.remove();
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(getButtonImageList(wxSize(16, 16)).GetImageCount(), 1);
    clearButtonImageLists();
}
