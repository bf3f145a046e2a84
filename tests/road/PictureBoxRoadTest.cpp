// A picture box as a person meets it: in a plan the program wrote, File >
// Import > Picture (BMP,JPG,PNG)... places an orange picture, a double
// click opens its dialog, its grey box is checked and OK pressed: the
// picture turns grey on the screen. Saved and opened again, it is still
// grey, and the saved plan holds one grey picture box with the picture.
#include <algorithm>
#include <optional>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "document/Document.h"
#include "document/plan.h"
#include "images/bmpBox.h"
#include "images/imageFiles.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/PrintSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kOrange = 0xF08C14u; // (240, 140, 20)

bool isOrange(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > 200 && g > 100 && g < 180 && b < 60;
}

bool isOrangeSample(int red, int green, int blue)
{
    return isOrange((uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue));
}

// A mid grey: the three channels within a few steps of each other, neither
// white nor black.
bool isMidGrey(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b}) <= 3 && r > 60 && r < 220;
}

// The box of the pixels that pass the test inside the area, and their count.
std::pair<road::Box, int> pixelsOf(const road::Screenshot& shot, const road::Box& area, bool (*test)(uint32_t))
{
    road::Box box{area.right, area.bottom, area.left, area.top};
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (test(shot.at(x, y))) {
                ++count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return {box, count};
}

// An orange picture of 64 by 48 pixels imported into an empty plan the
// program wrote: the frame, the canvas and the screenshot showing it, or
// none with what failed.
struct ImportedPicture {
    std::string frame;
    road::Box canvas;
    road::Screenshot shot;
    std::string picture;
};

std::optional<ImportedPicture> importOrangePicture(road::RoadSession& session, std::string& failure)
{
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    ImportedPicture imported;
    imported.picture = (folder / "orange.png").string();
    if (!savePixelsAsImageFile(64, 48, std::vector<uint32_t>(64 * 48, kOrange), imported.picture)) {
        failure = "the picture could not be written";
        return std::nullopt;
    }
    const fs::path path = folder / "picture.plan";
    {
        auto document = road::documentWithFirstFloor();
        if (document->saveToFile(path.string(), true) != 0) {
            failure = "the plan could not be written";
            return std::nullopt;
        }
    }
    const auto opened = road::openPlanInSelectObjects(session, path, imported.frame, failure);
    if (!opened.has_value()) {
        return std::nullopt;
    }
    imported.canvas = road::planCanvas(*opened);
    // File > Import > Picture (BMP,JPG,PNG)...
    road::menu(session, "f", "i");
    session.settle(800ms);
    session.keys({"p"});
    road::answerFileDialog(session, "^Import Picture File$", imported.picture, true);
    session.moveOffWindow();
    const auto placed = session.screenshotWhen(
        [&](const road::Screenshot& s) { return pixelsOf(s, imported.canvas, isOrange).second > 2000; });
    const auto seen = placed.has_value() ? placed : session.screenshot();
    if (seen.has_value()) {
        seen->savePng(road::artifactFolder() / "picture-box-imported.png");
    }
    if (!placed.has_value()) {
        failure = "the imported picture does not show";
        return std::nullopt;
    }
    imported.shot = *placed;
    return imported;
}

} // namespace

TEST(PictureBoxRoad, AnImportedPictureTurnsGreyInItsDialogAndStaysGreyAfterReopening)
{
    road::RoadSession session("road-picture-box");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto imported = importOrangePicture(session, failure);
    ASSERT_TRUE(imported.has_value()) << failure;
    const std::string& frame = imported->frame;
    const road::Box& canvas = imported->canvas;
    const std::string& picture = imported->picture;
    const fs::path folder = session.folder() / "plans";
    const auto* placed = &imported->shot;
    const auto [orange, orangeCount] = pixelsOf(*placed, canvas, isOrange);
    // It keeps its shape: 64 by 48.
    const double shape = double(orange.right - orange.left + 1) / double(orange.bottom - orange.top + 1);
    EXPECT_NEAR(shape, 64.0 / 48.0, 0.05);

    // A double click opens its dialog; its grey box is checked and OK pressed.
    const int x = (orange.left + orange.right) / 2;
    const int y = (orange.top + orange.bottom) / 2;
    ASSERT_TRUE(road::doubleClickFor(session, x, y, "^Picture File Box Specification$").has_value())
        << road::otherWindows(session);
    const auto dialog = road::dialogShowing(session, {"OK"});
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(dialog->savePng(road::artifactFolder() / "picture-box-dialog.png"));
    session.keys({"alt+g"});
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *dialog, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Picture File Box Specification$"));
    session.moveOffWindow();
    const auto greyed = session.screenshotWhen([&](const road::Screenshot& s) {
        return pixelsOf(s, canvas, isOrange).second == 0 && pixelsOf(s, canvas, isMidGrey).second > orangeCount / 2;
    });
    const auto after = greyed.has_value() ? greyed : session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "picture-box-grey.png"));
    ASSERT_TRUE(greyed.has_value()) << "the picture does not turn grey";

    // Saved, closed and opened again: still grey.
    const fs::path again = folder / "picture-again.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, frame, again)) << session.windowName(frame);
    session.moveOffWindow();
    const auto reopened = session.screenshotWhen([&](const road::Screenshot& s) {
        return pixelsOf(s, canvas, isMidGrey).second > orangeCount / 2;
    });
    const auto last = reopened.has_value() ? reopened : session.screenshot();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->savePng(road::artifactFolder() / "picture-box-reopened.png"));
    ASSERT_TRUE(reopened.has_value()) << "the reopened plan does not show the grey picture";
    EXPECT_EQ(pixelsOf(*last, canvas, isOrange).second, 0);

    int boxes = 0;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) {
        for (const lobject* object : floor.getAnnotationList()) {
            if (const auto* box = dynamic_cast<const bmpBox*>(object)) {
                ++boxes;
                EXPECT_TRUE(box->isGrey());
                EXPECT_EQ(box->getPath(), picture);
                EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(64, 48)));
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(session.programRunning());
}

TEST(PictureBoxRoad, TheExportedPictureOfThePlanWindowDecodesToTheWindowsPicture)
{
    road::RoadSession session("road-picture-export");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto imported = importOrangePicture(session, failure);
    ASSERT_TRUE(imported.has_value()) << failure;
    const int orangeOnScreen = pixelsOf(imported->shot, imported->canvas, isOrange).second;
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    wxSize firstSize;
    for (const std::string name : {"plan-window.png", "plan-window.jpg", "plan-window.bmp"}) {
        SCOPED_TRACE(name);
        const fs::path path = session.folder() / name;
        // File > Export > Picture (BMP,JPG,PNG)...
        road::menu(session, "f", "e");
        session.settle(800ms);
        session.keys({"p"});
        road::answerFileDialog(session, "^Export Picture File$", path.string(), false);
        for (int i = 0; i < 40 && !fs::exists(path); ++i) {
            session.settle(250ms);
        }
        session.settle(500ms);
        ASSERT_TRUE(fs::exists(path)) << road::otherWindows(session);
        wxImage written;
        ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_ANY));
        // The window's picture: wider and higher than the canvas the
        // screenshot checks, within the screen.
        EXPECT_GE(written.GetWidth(), imported->canvas.right - imported->canvas.left);
        EXPECT_GE(written.GetHeight(), imported->canvas.bottom - imported->canvas.top);
        EXPECT_LE(written.GetWidth(), imported->shot.width);
        EXPECT_LE(written.GetHeight(), imported->shot.height);
        if (firstSize.GetWidth() == 0) {
            firstSize = written.GetSize();
        }
        EXPECT_EQ(written.GetSize(), firstSize);
        // It shows the picture box as the screen does.
        int orange = 0;
        for (int y = 0; y < written.GetHeight(); ++y) {
            for (int x = 0; x < written.GetWidth(); ++x) {
                const uint32_t pixel = (uint32_t(written.GetRed(x, y)) << 16) | (uint32_t(written.GetGreen(x, y)) << 8) |
                                       written.GetBlue(x, y);
                orange += isOrange(pixel) ? 1 : 0;
            }
        }
        EXPECT_GT(orange, orangeOnScreen * 9 / 10);
    }
    EXPECT_TRUE(session.programRunning());
}

// File > Print > Print Image... with 3 copies, to the system's file printer:
// one PDF of three pages, its picture the window's with the orange box in
// the share of it the screen shows.
TEST(PictureBoxRoad, PrintImageWithThreeCopiesPrintsThreePagesOfTheWindowsPicture)
{
    road::RoadSession session("road-picture-print");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The file printer offers "output.pdf" in the program's working folder.
    const road::WorkingFolder working(session.folder());
    std::string failure;
    const auto imported = importOrangePicture(session, failure);
    ASSERT_TRUE(imported.has_value()) << failure;
    const road::Box& canvas = imported->canvas;
    const int orangeOnScreen = pixelsOf(imported->shot, canvas, isOrange).second;
    const double canvasArea = double(canvas.right - canvas.left + 1) * double(canvas.bottom - canvas.top + 1);
    const double screenShare = orangeOnScreen / canvasArea;
    ASSERT_TRUE(road::pdfFiles(session.folder()).empty());

    // File > Print > Print Image...: the copies first.
    road::menu(session, "f", "p");
    session.settle(800ms);
    session.keys({"i"});
    const auto choices = session.waitForWindow("^Print Image$", 15s);
    ASSERT_TRUE(choices.has_value()) << road::otherWindows(session);
    const auto shown = road::dialogShowing(session, {"OK"});
    ASSERT_TRUE(shown.has_value());
    const road::Place place = road::placeOf(session, *choices);
    // The copies field, right of its caption at the top.
    session.click(place.x + 90, place.y + 18);
    session.settle(300ms);
    session.keys({"ctrl+a"});
    session.typeText("3");
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Print Image$"));
    const auto printDialog = session.waitForWindow("^Print$", 15s);
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the copies";
    session.settle(1500ms);
    const std::vector<fs::path> printed = road::printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file, one job";
    session.settle(2000ms);
    const std::string pdf = road::readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(road::occurrencesInPdf(pdf, "/Type /Page\n") + road::occurrencesInPdf(pdf, "/Type /Page "), 3u)
        << "three pages";
    const road::PdfPicture picture = road::firstPicture(pdf, isOrangeSample);
    ASSERT_GT(picture.width, 0);
    ASSERT_GE(picture.dark, 0) << "the picture is readable";
    const double printedShare = picture.matched / (double(picture.width) * picture.height);
    EXPECT_GT(printedShare, screenShare * 0.6) << picture.matched << " of " << picture.width << "x" << picture.height;
    EXPECT_LT(printedShare, screenShare * 1.2);
    EXPECT_TRUE(session.programRunning());
}

// The imported picture fills about 85 % of the view along its longer side;
// File > Print > Scale to Fit, then File > Print > Print... of the entire
// sheet to the system's file printer: the printed page holds the picture's
// orange.
TEST(PictureBoxRoad, AnImportedPictureFillsMostOfTheViewAndPrintsOnThePlansPage)
{
    road::RoadSession session("road-picture-plan-print");
    ASSERT_TRUE(session.ready()) << session.failure();
    const road::WorkingFolder working(session.folder());
    std::string failure;
    const auto imported = importOrangePicture(session, failure);
    ASSERT_TRUE(imported.has_value()) << failure;
    const road::Box& canvas = imported->canvas;
    const auto [orange, orangeCount] = pixelsOf(imported->shot, canvas, isOrange);
    const double across = double(orange.right - orange.left + 1) / double(canvas.right - canvas.left + 1);
    const double down = double(orange.bottom - orange.top + 1) / double(canvas.bottom - canvas.top + 1);
    EXPECT_NEAR(std::max(across, down), 0.85, 0.04) << across << " across, " << down << " down";
    EXPECT_GT(orangeCount, 0);

    session.chooseMenu({"alt+f", "p", "f"});
    session.settle(1500ms);
    const auto printDialog = road::printThroughChoices(session);
    ASSERT_TRUE(printDialog.has_value()) << road::otherWindows(session);
    const std::vector<fs::path> printed = road::printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file";
    session.settle(2000ms);
    const std::string pdf = road::readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(road::occurrencesInPdf(pdf, "/Type /Page\n") + road::occurrencesInPdf(pdf, "/Type /Page "), 1u)
        << "one page";
    const road::PdfPicture picture = road::firstPicture(pdf, isOrangeSample);
    ASSERT_GT(picture.width, 0);
    ASSERT_GE(picture.dark, 0) << "the picture is readable";
    EXPECT_GT(picture.matched, picture.width * picture.height / 100) << "the picture box is printed";
    EXPECT_TRUE(session.programRunning());
}
