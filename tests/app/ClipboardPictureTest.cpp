// A picture given to the system clipboard: both of its formats are offered
// in one object, and what a program pasting it reads is what was given.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "common/TestSupport.h"
#include "edit/ClipboardPicture.h"

TEST(ClipboardPictureTest, TheVectorPictureAndThePixelsAreOfferedTogetherAndReadBackWhole)
{
    testing_support::ensureGui();
    ClipboardPicture picture;
    picture.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"/>";
    picture.bitmapWidth = 2;
    picture.bitmapHeight = 2;
    picture.bitmapPixels = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    ASSERT_TRUE(setClipboardPicture(picture));

    ASSERT_TRUE(wxTheClipboard->Open());
    const wxDataFormat svgFormat(kSvgClipboardFormat);
    EXPECT_TRUE(wxTheClipboard->IsSupported(svgFormat));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxCustomDataObject svg(svgFormat);
    ASSERT_TRUE(wxTheClipboard->GetData(svg));
    EXPECT_EQ(std::string(static_cast<const char*>(svg.GetData()), svg.GetSize()), picture.svg);
    wxBitmapDataObject pixels;
    ASSERT_TRUE(wxTheClipboard->GetData(pixels));
    const wxImage image = pixels.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetGreen(0, 0), 0);
    EXPECT_EQ(image.GetGreen(1, 0), 255);
    EXPECT_EQ(image.GetBlue(0, 1), 255);
    EXPECT_EQ(image.GetRed(0, 1), 0);
    wxTheClipboard->Clear();
    wxTheClipboard->Close();

    // Nothing to give is no copy.
    EXPECT_FALSE(setClipboardPicture(ClipboardPicture{}));
}
