// The real program in this process: a line is drawn in the plan window, Copy
// Region As Picture takes a box dragged around it from lower right to upper
// left, and the clipboard receives the picture and the window's pixels of
// the box, the line across them; Export Metafile writes the picture of a box
// to the file chosen. Neither is an undo step: Edit > Undo then takes the
// line away.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"

#include "appdraw/PlanWindowRun.h"
#include "common/PlanLines.h"
#include "common/StateGuards.h"
#include "common/SvgPicture.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "edit/ClipboardPicture.h"
#include "edit/PlanRegionPicture.h"

using testing_support::linesOf;
using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;

constexpr int32_t kCopyRegionAsPicture = 20220;
constexpr int32_t kExportMetafile = 107;
constexpr uint32_t kWhite = 0x00FFFFFF;

// The rows of the captured pixels that show something other than white.
std::vector<int32_t> inkedRows(const ClipboardPicture& picture)
{
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < picture.bitmapHeight; ++y) {
        const auto row = picture.bitmapPixels.begin() + static_cast<ptrdiff_t>(y) * picture.bitmapWidth;
        if (std::any_of(row, row + picture.bitmapWidth, [](uint32_t pixel) { return pixel != kWhite; })) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The pixels of the row from column first to last that are not white.
int inkedCount(const ClipboardPicture& picture, int32_t y, int32_t first, int32_t last)
{
    int count = 0;
    for (int32_t x = first; x <= last; ++x) {
        count += picture.bitmapPixels[static_cast<size_t>(y) * picture.bitmapWidth + x] != kWhite ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(AreaPictureRun, ABoxDraggedAroundALineCopiesItsPictureAndPixelsAndExportsItAndNeitherIsAnUndoStep)
{
    std::vector<ClipboardPicture> clipboard;
    const testing_support::HookGuard<ClipboardPictureHook> clipboardHook{
        setClipboardPictureHook, [&](const ClipboardPicture& picture) {
            clipboard.push_back(picture);
            return true;
        }};
    std::vector<double> ratios;
    const testing_support::HookGuard<PictureSizeHook> sizeHook{
        setPictureSizeHook, [&](TovelView*, double ratio, PictureSize& size) {
            ratios.push_back(ratio);
            size.widthInches = 2.0;
            size.dotsPerInch = 100;
            return true;
        }};
    const std::filesystem::path folder = testing_support::makeTempFolder("area-picture-run");
    const std::filesystem::path target = folder / "area.svg";
    const testing_support::HookGuard<FileChooserHook> chooser{
        setFileChooserHook, [&](const FileChoice&, std::string& path) {
            path = target.string();
            return true;
        }};

    runOnNewPlanWindow([&](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        const int32_t stepsBefore = undoSteps(document);
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 150, 150, 250, 150);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        const int32_t stepsDrawn = undoSteps(document);
        EXPECT_EQ(stepsDrawn, stepsBefore + 1);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        bufferPixels(*window);

        // Copy Region As Picture, the box dragged from lower right to upper left.
        choose(kCopyRegionAsPicture);
        pumpEventsUntil([&] { return info.getMode() == kCopyRegionAsPicture; }, 3000);
        ASSERT_EQ(info.getMode(), kCopyRegionAsPicture);
        drag(*window, 270, 190, 130, 110);
        ASSERT_EQ(clipboard.size(), 1u) << "nothing reached the clipboard";
        const ClipboardPicture& copied = clipboard.front();
        EXPECT_NE(copied.svg.find("<svg"), std::string::npos);
        ASSERT_TRUE(copied.hasBitmap());
        EXPECT_EQ(copied.bitmapWidth, 140);
        EXPECT_EQ(copied.bitmapHeight, 80);
        // The line crosses the captured pixels at its row, 40 below the box's
        // top, from 20 to 120 across; its arrowhead shows about its end.
        const std::vector<int32_t> rows = inkedRows(copied);
        ASSERT_FALSE(rows.empty()) << "the captured pixels show no line";
        EXPECT_GE(rows.front(), 35);
        EXPECT_LE(rows.back(), 45);
        EXPECT_GE(inkedCount(copied, 40, 20, 120), 100);
        EXPECT_EQ(inkedCount(copied, 40, 0, 18), 0);
        EXPECT_EQ(inkedCount(copied, 40, 122, copied.bitmapWidth - 1), 0);
        EXPECT_EQ(ratios, std::vector<double>{80.0 / 140.0});
        EXPECT_EQ(undoSteps(document), stepsDrawn) << "copying a picture is no undo step";

        // Export Metafile writes the picture of the same box to the chosen file.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        choose(kExportMetafile);
        pumpEventsUntil([&] { return info.getMode() == kExportMetafile; }, 3000);
        ASSERT_EQ(info.getMode(), kExportMetafile);
        EXPECT_EQ(getMainStatusText(), "Place a box around part of your plan to be exported to a Windows Metafile.");
        drag(*window, 130, 110, 270, 190);
        ASSERT_TRUE(std::filesystem::exists(target)) << "no file was written";
        std::ifstream in(target, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(testing_support::embeddedSvgImage(text.str()).empty());
        EXPECT_EQ(testing_support::embeddedSvgImage(text.str()), testing_support::embeddedSvgImage(copied.svg))
            << "the export is not the picture the copy made";
        EXPECT_EQ(clipboard.size(), 1u) << "the export went to the clipboard";
        EXPECT_EQ(undoSteps(document), stepsDrawn) << "exporting a picture is no undo step";
        EXPECT_EQ(linesOf(*floor).size(), 1u);

        // Edit > Undo takes the line away: the pictures left nothing to undo.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        EXPECT_TRUE(linesAfterUndo(view).empty());
    });
    std::filesystem::remove_all(folder);
}
