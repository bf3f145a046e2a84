#pragma once
// Steps of the road tests that print: the PDF files the system's file
// printer writes, the first picture of such a file, the program's print
// choices and the system's print dialog driven to the file printer.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "road/RoadSession.h"

namespace road {

using namespace std::chrono_literals;

inline std::vector<std::filesystem::path> pdfFiles(const std::filesystem::path& folder)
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

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline size_t occurrencesInPdf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// The first picture of a PDF file: its size and how many of its pixels are
// dark (every component below half) or pass the caller's test, read from its
// inflated rows of grey or red, green and blue at 1 or 8 bits; -1 dark
// pixels when it cannot be read.
struct PdfPicture {
    int width = 0;
    int height = 0;
    int dark = -1;
    // The box of the dark pixels (empty when there are none).
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    // The pixels the caller's test passed (0 without a test).
    int matched = 0;
};

inline int numberAfter(const std::string& text, const std::string& key, size_t from, size_t to)
{
    const size_t at = text.find(key, from);
    return at == std::string::npos || at > to ? 0 : std::atoi(text.c_str() + at + key.size());
}

inline PdfPicture firstPicture(const std::string& pdf, bool (*counted)(int red, int green, int blue) = nullptr)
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
            if (counted != nullptr) {
                const size_t at = static_cast<size_t>(x) * components;
                const int red = sample(y, at);
                const bool colour = components == 3;
                picture.matched += counted(red, colour ? sample(y, at + 1) : red, colour ? sample(y, at + 2) : red) ? 1 : 0;
            }
            if (dark) {
                if (picture.dark == 0) {
                    picture.left = picture.right = x;
                    picture.top = picture.bottom = y;
                }
                picture.left = std::min(picture.left, x);
                picture.right = std::max(picture.right, x);
                picture.top = std::min(picture.top, y);
                picture.bottom = std::max(picture.bottom, y);
                ++picture.dark;
            }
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

inline Place placeOf(road::RoadSession& session, const std::string& window)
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
inline std::optional<std::string> printThroughChoices(road::RoadSession& session)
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
inline std::vector<std::filesystem::path> printToFile(road::RoadSession& session, const std::string& printDialog)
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

} // namespace road
