// File > Print > Print... in the real program: a new plan has its sheet
// already (Page Setup shows it), so the program's print choices come, then
// the system's print dialog; printed to a file, the plan's page is a PDF of
// one sheet of the plan's paper holding the page's picture; cancelled in
// either dialog, nothing is printed.
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zlib.h>

#include "road/RoadPixels.h"
#include "road/PlanSteps.h"
#include "road/PrintSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/ToolkitWarnings.h"

using namespace std::chrono_literals;

TEST(PrintRoad, APlanPrintsToAFileOnItsSheetsPaperAndACancelPrintsNothing)
{
    road::RoadSession session("road-print");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The file printer offers "output.pdf" in the program's working folder.
    const road::WorkingFolder working(session.folder());
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});
    ASSERT_TRUE(session.dragAcrossMiddle().has_value());

    // A new plan has its sheet already; File > Print > Page Setup shows it.
    session.chooseMenu({"alt+f", "p", "s"});
    const auto pageSetup = session.waitForWindow("^Page Setup$", 10s);
    ASSERT_TRUE(pageSetup.has_value()) << "no page set-up";
    // Its OK button, left of Cancel in the bottom-right corner.
    session.settle(1000ms);
    const road::Place setupPlace = road::placeOf(session, *pageSetup);
    ASSERT_GT(setupPlace.width, 0);
    session.click(setupPlace.x + setupPlace.width - 140, setupPlace.y + setupPlace.height - 27);
    session.settle(1500ms);
    EXPECT_EQ(session.windowName(*pageSetup), "");
    // File > Print > Print...: the program's own print choices; cancelled
    // there, nothing is printed and the system's dialog does not come.
    session.chooseMenu({"alt+f", "p", "p"});
    auto choices = session.waitForWindow("^Print$", 15s);
    ASSERT_TRUE(choices.has_value()) << "no print choices";
    session.settle(1000ms);
    // The choices that name the sheet's paper have the room their texts need.
    const std::vector<std::string> warned = road::toolkitWarnings(session);
    EXPECT_TRUE(warned.empty()) << "the print choices made the toolkit warn:" << road::joinedLines(warned);
    session.keys({"Escape"});
    session.settle(1500ms);
    EXPECT_EQ(session.windowName(*choices), "");
    const std::vector<std::string> names = session.visibleWindowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Print"), 0);
    EXPECT_TRUE(road::pdfFiles(session.folder()).empty());

    // File > Print > Scale to Fit puts the drawing on the sheet; printed
    // again, now that the plan has its paper, it goes straight to the print
    // choices, and confirmed there to the system's print dialog.
    session.chooseMenu({"alt+f", "p", "f"});
    session.settle(1500ms);
    auto printDialog = road::printThroughChoices(session);
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    // The system's print dialog: cancelled, no file.
    session.keys({"Escape"});
    session.settle(1500ms);
    EXPECT_TRUE(road::pdfFiles(session.folder()).empty());

    // Once more, printed to the file the system's dialog offers.
    printDialog = road::printThroughChoices(session);
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    const std::vector<std::filesystem::path> printed = road::printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file";
    session.settle(2000ms);
    const std::string pdf = road::readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(road::occurrencesInPdf(pdf, "/Type /Page\n") + road::occurrencesInPdf(pdf, "/Type /Page "), 1u) << "one page";
    // The page's picture covers the sheet and holds the line.
    const road::PdfPicture picture = road::firstPicture(pdf);
    const size_t box = pdf.find("/MediaBox [ 0 0 ");
    ASSERT_NE(box, std::string::npos);
    const double sheetWidth = std::atof(pdf.c_str() + box + 16);
    const double sheetHeight = std::atof(pdf.c_str() + pdf.find(' ', box + 16));
    // The page is the new metric plan's sheet, ISO A3 on its side, not the
    // toolkit's A4 (points of 1/72 inch).
    EXPECT_NEAR(sheetWidth, 420.0 / 25.4 * 72.0, 1.0);
    EXPECT_NEAR(sheetHeight, 297.0 / 25.4 * 72.0, 1.0);
    ASSERT_GT(picture.width, 0);
    ASSERT_GE(picture.dark, 0) << "the picture is readable";
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height, sheetWidth / sheetHeight, 0.02);
    EXPECT_GT(picture.dark, 100) << "the line is printed";
    EXPECT_LT(picture.dark, picture.width * 20) << "and little else";
}

// File > Print > Print... in a 3D view: no page set-up comes; through the
// print choices and the system's dialog to the file printer, the page holds
// the view's picture as the window shows it (its proportions, not the
// sheet's, and none of the plan's line).
TEST(PrintRoad, AnOverviewPrintsItsPictureToAFile)
{
    road::RoadSession session("road-print-3d");
    ASSERT_TRUE(session.ready()) << session.failure();
    const road::WorkingFolder working(session.folder());
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});
    ASSERT_TRUE(session.dragAcrossMiddle().has_value());
    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos);
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    const road::Box canvas = road::planCanvas(*shown);
    ASSERT_FALSE(canvas.empty());

    auto printDialog = road::printThroughChoices(session);
    // (Had a page set-up come first, the print choices would not have.)
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    const std::vector<std::filesystem::path> printed = road::printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file";
    session.settle(2000ms);
    EXPECT_NE(session.windowName(*frame).find(overview), std::string::npos) << session.windowName(*frame);
    const std::string pdf = road::readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(road::occurrencesInPdf(pdf, "/Type /Page\n") + road::occurrencesInPdf(pdf, "/Type /Page "), 1u) << "one page";
    const road::PdfPicture picture = road::firstPicture(pdf);
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    ASSERT_GE(picture.dark, 0) << "the picture is readable";
    const double viewShape = static_cast<double>(canvas.right - canvas.left) / (canvas.bottom - canvas.top);
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height, viewShape, 0.08 * viewShape)
        << picture.width << " x " << picture.height << " for a view of " << (canvas.right - canvas.left) << " x "
        << (canvas.bottom - canvas.top);
    EXPECT_EQ(picture.dark, 0) << "the overview's empty picture, not the plan's line";
}
