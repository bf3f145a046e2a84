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
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

std::vector<std::filesystem::path> pdfFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        if (it->is_regular_file() && it->path().extension() == ".pdf") {
            found.push_back(it->path());
        }
    }
    return found;
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t occurrencesInPrintRoad(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// The first picture of a PDF file: its size and how many of its pixels are
// dark (every component below half), read from its inflated rows of grey or
// red, green and blue at 1 or 8 bits; -1 dark pixels when it cannot be read.
struct PdfPicture {
    int width = 0;
    int height = 0;
    int dark = -1;
};

int numberAfter(const std::string& text, const std::string& key, size_t from, size_t to)
{
    const size_t at = text.find(key, from);
    return at == std::string::npos || at > to ? 0 : std::atoi(text.c_str() + at + key.size());
}

PdfPicture firstPicture(const std::string& pdf)
{
    PdfPicture picture;
    const size_t image = pdf.find("/Subtype /Image");
    const size_t begin = image == std::string::npos ? image : pdf.rfind("<<", image);
    const size_t stream = image == std::string::npos ? image : pdf.find("stream", image);
    if (begin == std::string::npos || stream == std::string::npos) {
        return picture;
    }
    picture.width = numberAfter(pdf, "/Width ", begin, stream);
    picture.height = numberAfter(pdf, "/Height ", begin, stream);
    const int bits = numberAfter(pdf, "/BitsPerComponent ", begin, stream);
    const size_t rgb = pdf.find("/DeviceRGB", begin);
    const int components = rgb != std::string::npos && rgb < stream ? 3 : 1;
    if (picture.width <= 0 || picture.height <= 0 || (bits != 1 && bits != 8)) {
        return picture;
    }
    const size_t rowBytes = (static_cast<size_t>(picture.width) * components * bits + 7) / 8;
    size_t data = stream + 6;
    data += pdf.compare(data, 2, "\r\n") == 0 ? 2 : 1;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return picture;
    }
    std::string out(rowBytes * static_cast<size_t>(picture.height), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + data));
    z.avail_in = static_cast<uInt>(pdf.size() - data);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (result != Z_STREAM_END || z.avail_out != 0) {
        return picture;
    }
    const auto sample = [&](int row, size_t index) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(out.data()) + static_cast<size_t>(row) * rowBytes;
        return bits == 8 ? bytes[index] : ((bytes[index / 8] >> (7 - index % 8)) & 1) * 255;
    };
    picture.dark = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            bool dark = true;
            for (int c = 0; c < components; ++c) {
                dark = dark && sample(y, static_cast<size_t>(x) * components + c) < 128;
            }
            picture.dark += dark ? 1 : 0;
        }
    }
    return picture;
}

// The program's working folder, where the file printer writes, for a scope.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : mSaved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(mSaved); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path mSaved;
};

// Where a window's client area is on the screen.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Place placeOf(road::RoadSession& session, const std::string& window)
{
    const road::CommandResult geometry = session.xdotool({"getwindowgeometry", "--shell", window});
    const auto value = [&geometry](const std::string& key) {
        const size_t at = geometry.output.find(key + "=");
        return at == std::string::npos ? 0 : std::stoi(geometry.output.substr(at + key.size() + 1));
    };
    return Place{value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// File > Print > Print... of a plan with paper: the print choices come,
// their OK (the first button of the row along the foot) confirms them, and
// the system's print dialog follows; its window once it has settled.
std::optional<std::string> printThroughChoices(road::RoadSession& session)
{
    session.chooseMenu({"alt+f", "p", "p"});
    const auto choices = session.waitForWindow("^Print$", 15s);
    if (!choices) {
        return std::nullopt;
    }
    session.settle(1000ms);
    // A plan's sheet is hidden, so the choices start on the current screen:
    // the arrow key moves to the entire sheet, the first choice's neighbour.
    session.keys({"Down"});
    session.settle(500ms);
    const Place place = placeOf(session, *choices);
    session.click(place.x + 45, place.y + place.height - 42);
    for (int i = 0; i < 20 && !session.windowName(*choices).empty(); ++i) {
        session.settle(250ms);
    }
    if (!session.windowName(*choices).empty()) {
        return std::nullopt;
    }
    auto dialog = session.waitForWindow("^Print$", 15s);
    session.settle(1500ms);
    return dialog;
}

// In the system's print dialog: the file printer, then Print; the PDF files
// in the session's folder once one has come (none after 30 seconds).
std::vector<std::filesystem::path> printToFile(road::RoadSession& session, const std::string& printDialog)
{
    const Place place = placeOf(session, printDialog);
    if (place.width <= 0) {
        return {};
    }
    session.click(place.x + 82, place.y + 87);
    session.settle(1000ms);
    session.click(place.x + place.width - 59, place.y + place.height - 33);
    std::vector<std::filesystem::path> printed;
    for (int i = 0; i < 60 && printed.empty(); ++i) {
        session.settle(500ms);
        printed = pdfFiles(session.folder());
    }
    return printed;
}

} // namespace

TEST(PrintRoad, APlanPrintsToAFileOnItsSheetsPaperAndACancelPrintsNothing)
{
    road::RoadSession session("road-print");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The file printer offers "output.pdf" in the program's working folder.
    const WorkingFolder working(session.folder());
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    session.chooseMenu({"alt+f", "n"});
    session.chooseMenu({"alt+c", "t", "a"});
    ASSERT_TRUE(session.dragAcrossMiddle().has_value());

    // A new plan has its sheet already; File > Print > Page Setup shows it.
    session.chooseMenu({"alt+f", "p", "s"});
    const auto pageSetup = session.waitForWindow("^Page Setup$", 10s);
    ASSERT_TRUE(pageSetup.has_value()) << "no page set-up";
    // Its OK button, left of Cancel in the bottom-right corner.
    session.settle(1000ms);
    const Place setupPlace = placeOf(session, *pageSetup);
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
    session.keys({"Escape"});
    session.settle(1500ms);
    EXPECT_EQ(session.windowName(*choices), "");
    const std::vector<std::string> names = session.visibleWindowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Print"), 0);
    EXPECT_TRUE(pdfFiles(session.folder()).empty());

    // File > Print > Scale to Fit puts the drawing on the sheet; printed
    // again, now that the plan has its paper, it goes straight to the print
    // choices, and confirmed there to the system's print dialog.
    session.chooseMenu({"alt+f", "p", "f"});
    session.settle(1500ms);
    auto printDialog = printThroughChoices(session);
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    // The system's print dialog: cancelled, no file.
    session.keys({"Escape"});
    session.settle(1500ms);
    EXPECT_TRUE(pdfFiles(session.folder()).empty());

    // Once more, printed to the file the system's dialog offers.
    printDialog = printThroughChoices(session);
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    const std::vector<std::filesystem::path> printed = printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file";
    session.settle(2000ms);
    const std::string pdf = readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(occurrencesInPrintRoad(pdf, "/Type /Page\n") + occurrencesInPrintRoad(pdf, "/Type /Page "), 1u) << "one page";
    // The page's picture covers the sheet and holds the line.
    const PdfPicture picture = firstPicture(pdf);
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
    const WorkingFolder working(session.folder());
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.chooseMenu({"alt+f", "n"});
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

    auto printDialog = printThroughChoices(session);
    // (Had a page set-up come first, the print choices would not have.)
    ASSERT_TRUE(printDialog.has_value()) << "no print dialog after the choices";
    const std::vector<std::filesystem::path> printed = printToFile(session, *printDialog);
    ASSERT_EQ(printed.size(), 1u) << "one printed file";
    session.settle(2000ms);
    EXPECT_NE(session.windowName(*frame).find(overview), std::string::npos) << session.windowName(*frame);
    const std::string pdf = readAll(printed[0]);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(occurrencesInPrintRoad(pdf, "/Type /Page\n") + occurrencesInPrintRoad(pdf, "/Type /Page "), 1u) << "one page";
    const PdfPicture picture = firstPicture(pdf);
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    ASSERT_GE(picture.dark, 0) << "the picture is readable";
    const double viewShape = static_cast<double>(canvas.right - canvas.left) / (canvas.bottom - canvas.top);
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height, viewShape, 0.08 * viewShape)
        << picture.width << " x " << picture.height << " for a view of " << (canvas.right - canvas.left) << " x "
        << (canvas.bottom - canvas.top);
    EXPECT_EQ(picture.dark, 0) << "the overview's empty picture, not the plan's line";
}
