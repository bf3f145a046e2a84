#include "view3d/ui/AviMovie.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Base3DWindow.h"
#include "app/capturedImage.h"
#include "app/coreWindow.h"
#include "app/frameWindow.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/FileChooser.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/CommandData.h"
#include "foundation/TransformTypes.h"
#include "host/AviFile.h"
#include "images/ui/pictureImage.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"

namespace {

constexpr int kMovieFileTitle = 8864;
constexpr int kMovieFileFilter = 2406;
constexpr size_t kBitmapHeaderBytes = 40;

uint32_t bitmapField(const std::vector<uint8_t>& dib, size_t at)
{
    return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 | uint32_t(dib[at + 3]) << 24;
}

void putBitmapField(std::vector<uint8_t>& dib, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        dib[at + i] = uint8_t((value >> (8 * i)) & 0xFF);
    }
}

// The 3D windows' client area: the frame rectangle of the movie's stream.
IntRect movieFrameRectangle()
{
    IntRect rect;
    if (gFrameWindow != nullptr) {
        if (coreWindow* client = gFrameWindow->getClientWindow(); client == nullptr || !client->getClientRect(&rect)) {
            rect = IntRect();
        }
    }
    return rect;
}

int16_t toShortSide(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

AviMovie::AviMovie() = default;

AviMovie::~AviMovie()
{
    if (isFileOpen()) {
        reportInternalError(__FILE_NAME__, __LINE__, kStillOpenError);
    }
}

bool AviMovie::isFileOpen() const
{
    return mFile != nullptr && mFile->isOpen();
}

void AviMovie::setOptions(const WalkthroughOptions& options)
{
    mFramesPerSecond = options.framesPerSecond;
    mCompression = options.compression;
}

uint32_t AviMovie::qualityOf(int32_t compression)
{
    return static_cast<uint32_t>(10000 - 100 * std::clamp(compression, 0, 100));
}

std::string AviMovie::movieFileName(const std::string& chosen)
{
    std::string ending = chosen.size() >= 4 ? chosen.substr(chosen.size() - 4) : std::string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".avi" ? chosen : chosen + ".avi";
}

std::vector<uint8_t> AviMovie::packedBitmap(const wxImage& picture)
{
    if (!picture.IsOk()) {
        return {};
    }
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> dib(kBitmapHeaderBytes + stride * static_cast<size_t>(height), 0);
    putBitmapField(dib, 0, kBitmapHeaderBytes);
    putBitmapField(dib, 4, static_cast<uint32_t>(width));
    putBitmapField(dib, 8, static_cast<uint32_t>(height));
    dib[12] = 1;  // planes
    dib[14] = 24; // bits a pixel
    putBitmapField(dib, 20, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
    const unsigned char* rgb = picture.GetData();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = dib.data() + kBitmapHeaderBytes + stride * static_cast<size_t>(height - 1 - y);
        const unsigned char* source = rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int32_t x = 0; x < width; ++x) {
            row[3 * x] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
    }
    return dib;
}

bool AviMovie::start(coreWindow* owner)
{
    if (isFileOpen()) {
        close();
    }
    mFileName.clear();
    mFrameBytes = 0;
    mLastResult = 0;
    mSamplesWritten = 0;
    mFramesPerSecond = 2;
    mCompression = 75;
    mRecording = false;
    std::string chosen;
    if (!chooseFile(gFrameWindow, kChooseFileSave, chosen, {}, {}, -1, loadResourceString(kMovieFileTitle),
                    loadResourceString(kMovieFileFilter)) ||
        chosen.empty()) {
        return false;
    }
    WalkthroughOptions options;
    aviOptionsDlg dialog(owner, options);
    if (dialog.doModal() != 1) {
        return false;
    }
    return startRecording(movieFileName(chosen), options);
}

bool AviMovie::startRecording(const std::string& name, const WalkthroughOptions& options)
{
    if (isFileOpen()) {
        close();
    }
    mFileName = name;
    mFrameBytes = 0;
    mLastResult = 0;
    mSamplesWritten = 0;
    setOptions(options);
    if (!openFile()) {
        return false;
    }
    mRecording = true;
    updateCommands();
    return true;
}

bool AviMovie::openFile()
{
    mFile = std::make_unique<host::AviFile>();
    mLastResult = mFile->open(mFileName);
    if (mLastResult != host::kAviOk) {
        mFile.reset();
        reportError();
        return false;
    }
    const IntRect rect = movieFrameRectangle();
    host::AviStreamInfo info;
    info.type = host::aviFourCC("vids");
    info.handler = 0;
    info.scale = 1;
    info.rate = static_cast<uint32_t>(std::min<int64_t>(std::llabs(int64_t(mFramesPerSecond)), UINT32_MAX));
    info.start = 0;
    const int64_t width = std::max<int64_t>(int64_t(rect.right) - rect.left, 0);
    const int64_t height = std::max<int64_t>(int64_t(rect.bottom) - rect.top, 0);
    info.suggestedBufferSize = static_cast<uint32_t>(std::min<int64_t>(width * height * 4, UINT32_MAX));
    info.quality = qualityOf(mCompression);
    info.frame[0] = toShortSide(rect.left);
    info.frame[1] = toShortSide(rect.top);
    info.frame[2] = toShortSide(rect.right);
    info.frame[3] = toShortSide(rect.bottom);
    info.name = kStreamName;
    mLastResult = mFile->createStream(info);
    if (mLastResult != host::kAviOk) {
        const int32_t failure = mLastResult;
        close();
        mLastResult = failure;
        reportError();
        return false;
    }
    mStream = true;
    return true;
}

bool AviMovie::makeCompressedStream()
{
    // Frames are stored as they are: the stream of the file is the one they
    // go to.
    if (!mStream || !isFileOpen()) {
        mLastResult = host::kAviBadCall;
        reportError();
        return false;
    }
    mCompressedStream = true;
    return true;
}

bool AviMovie::recordFrame(Base3DWindow* window)
{
    if (window == nullptr || !isFileOpen()) {
        return false;
    }
    const std::unique_ptr<imageObj> image = window->captureClient(false);
    const wxImage* picture = nullptr;
    if (const auto* captured = dynamic_cast<const capturedImage*>(image.get())) {
        picture = &captured->getImage();
    } else if (const auto* drawn = dynamic_cast<const pictureImage*>(image.get())) {
        picture = &drawn->getImage();
    }
    if (picture == nullptr || !picture->IsOk()) {
        return false;
    }
    return writeFrame(packedBitmap(*picture));
}

bool AviMovie::writeFrame(const std::vector<uint8_t>& dib)
{
    if (!mCompressedStream && !makeCompressedStream()) {
        return false;
    }
    if (dib.size() < kBitmapHeaderBytes) {
        mLastResult = host::kAviUnsupportedFormat;
        reportError();
        return false;
    }
    const uint32_t imageBytes = bitmapField(dib, 20);
    if (mFrameBytes != 0 && imageBytes != static_cast<uint32_t>(mFrameBytes)) {
        // The window changed its size: the movie ends with the frames it
        // has, and the commands say so.
        endRecording();
        return false;
    }
    const uint64_t colours = bitmapField(dib, 32);
    const uint64_t formatBytes = kBitmapHeaderBytes + 4 * colours;
    if (formatBytes + imageBytes > dib.size()) {
        mLastResult = host::kAviUnsupportedFormat;
        reportError();
        return false;
    }
    if (mSamplesWritten == 0) {
        mLastResult = mFile->setFormat(std::vector<uint8_t>(dib.begin(), dib.begin() + std::ptrdiff_t(formatBytes)));
        if (mLastResult != host::kAviOk) {
            reportError();
            mFile->discard();
            endRecording();
            return false;
        }
    }
    mLastResult = mFile->writeSample(mSamplesWritten, dib.data() + kBitmapHeaderBytes, imageBytes, true);
    if (mLastResult != host::kAviOk) {
        // A movie whose frames could not all be stored is not kept: the
        // recording ends once, reported, rather than with every repaint.
        reportError();
        if (mFile != nullptr) {
            mFile->discard();
        }
        endRecording();
        return false;
    }
    ++mSamplesWritten;
    mFrameBytes = static_cast<int32_t>(imageBytes);
    return true;
}

void AviMovie::endRecording()
{
    close();
    reportError();
    updateCommands();
}

void AviMovie::stop()
{
    if (!mRecording) {
        reportInternalError(__FILE_NAME__, __LINE__, kNotRecordingError);
    }
    endRecording();
}

void AviMovie::close()
{
    int32_t result = host::kAviOk;
    if (mFile != nullptr) {
        if (mFile->isOpen()) {
            result = mFile->close();
        }
        mFile.reset();
    }
    mStream = false;
    mCompressedStream = false;
    if (result != host::kAviOk) {
        mLastResult = result;
    }
    mRecording = false;
}

void AviMovie::updateCommands() const
{
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    toolbars.enableCommand(kStopRecording, mRecording);
    toolbars.enableCommand(kRecordWalkthrough, !mRecording);
    if (gFrameWindow == nullptr) {
        return;
    }
    const bool walkthroughMode = CommandData::getCurrentWindowKind() == kWalkthroughWindowKind;
    const bool stop = walkthroughMode && mRecording;
    const bool record = walkthroughMode && !mRecording;
    if (wxMenuBar* bar = gFrameWindow->GetMenuBar()) {
        if (bar->FindItem(kStopRecording) != nullptr) {
            bar->Enable(kStopRecording, stop);
        }
        if (bar->FindItem(kRecordWalkthrough) != nullptr) {
            bar->Enable(kRecordWalkthrough, record);
        }
    }
    toolbars.enableCommand(kStopRecording, stop);
    toolbars.enableCommand(kRecordWalkthrough, record);
}

int32_t AviMovie::reportError()
{
    const int32_t result = mLastResult;
    mLastResult = 0;
    if (result == host::kAviOk) {
        return result;
    }
    const int message = result == host::kAviUnsupportedFormat ? kCannotCompressMessage : kRecordingFailedMessage;
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, message);
    return result;
}

// --- Walkthrough Options ---------------------------------------------------------

aviOptionsDlg::aviOptionsDlg(coreWindow* owner, WalkthroughOptions& options)
    : modalDialog(nullptr, owner, kTemplate, kDialogBox), mOptions(options)
{
}

std::string aviOptionsDlg::getPageTitle(int page) const
{
    return page == 0 ? "Walkthrough Options" : " ";
}

void aviOptionsDlg::buildPage(int, wxWindow* window)
{
    auto* grid = new wxFlexGridSizer(3, 4, 8);
    grid->Add(new wxStaticText(window, wxID_ANY, "Frame Rate"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(window, kFrameRateItem, wxEmptyString, wxDefaultPosition, wxSize(60, -1)));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(window, wxID_ANY, "Compression"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(window, kCompressionItem, wxEmptyString, wxDefaultPosition, wxSize(60, -1)));
    grid->Add(new wxStaticText(window, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 10);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    // Return in a field accepts the options.
    if (auto* ok = dynamic_cast<wxButton*>(window->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    window->SetSizer(column);
}

void aviOptionsDlg::initDialog(long)
{
    setItemString(kFrameRateItem, std::to_string(mOptions.framesPerSecond));
    setItemString(kCompressionItem, std::to_string(mOptions.compression));
}

void aviOptionsDlg::applyPage(int)
{
    int32_t value = 0;
    if (readWholeNumber(getItemText(kFrameRateItem), 1, 100, value)) {
        mOptions.framesPerSecond = value;
    }
    if (readWholeNumber(getItemText(kCompressionItem), 0, 100, value)) {
        mOptions.compression = value;
    }
}

bool aviOptionsDlg::readWholeNumber(const std::string& text, int32_t least, int32_t most, int32_t& value)
{
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    int32_t read = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, read);
    if (error != std::errc() || stop != end || read < least || read > most) {
        return false;
    }
    value = read;
    return true;
}
