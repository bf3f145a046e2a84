// Samples of materials in dialogs, painted off screen: the material's colour
// fills just the rectangle, and no material shows the button face with a text.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "common/TestSupport.h"
#include "dialogs/MaterialSample.h"
#include "materials/matDesc.h"
#include "shell/TovelView.h"

namespace {

wxImage paint(const matDesc* material)
{
    wxBitmap bitmap(80, 50, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        TovelView view;
        drawMaterialSampleInto(dc, wxRect(10, 5, 60, 40), &view, material, "No Material");
    }
    return bitmap.ConvertToImage();
}

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(MaterialSample, AMaterialFillsItsRectangleInItsColour)
{
    testing_support::ensureGui();
    matDesc material;
    material.setName("Oak");
    material.setColour(rgbColor(160, 120, 60));
    const wxImage image = paint(&material);
    EXPECT_EQ(at(image, 10, 5), wxColour(160, 120, 60));
    EXPECT_EQ(at(image, 69, 44), wxColour(160, 120, 60));
    EXPECT_EQ(at(image, 9, 20), *wxWHITE);
    EXPECT_EQ(at(image, 70, 20), *wxWHITE);
    EXPECT_EQ(at(image, 40, 45), *wxWHITE);
}

TEST(MaterialSample, NoMaterialShowsTheButtonFaceWithItsTextInTheMiddle)
{
    testing_support::ensureGui();
    const wxImage image = paint(nullptr);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_EQ(at(image, 11, 6), face);
    EXPECT_EQ(at(image, 68, 43), face);
    EXPECT_EQ(at(image, 5, 5), *wxWHITE);
    int text = 0;
    int left = 999, right = -1;
    for (int y = 5; y < 45; ++y) {
        for (int x = 10; x < 70; ++x) {
            if (at(image, x, y) != face) {
                ++text;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(text, 20);
    EXPECT_NEAR((left + right) / 2.0, 39.5, 4.0);
}

} // namespace
