#pragma once
// The walk-through recorder of a 3D window: between Record Walkthrough and
// Stop Recording every repaint of the window becomes one frame of an AVI
// movie. A frame of another size than the first (the window was resized)
// ends the recording. "Walkthrough Options" asks for the frame rate and the
// compression.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class Base3DWindow;
class coreWindow;
class wxImage;
namespace host {
class AviFile;
}

// The options the dialog exchanges.
struct WalkthroughOptions {
    int32_t framesPerSecond = 15;
    int32_t compression = 75;
};

class AviMovie {
public:
    static constexpr int32_t kRecordWalkthrough = 451;
    static constexpr int32_t kStopRecording = 453;
    // The application mode in which the two commands can be chosen: a 3D
    // view is the active window.
    static constexpr int kWalkthroughWindowKind = 3;
    static constexpr int kNoCompressorMessage = 272031033;
    static constexpr int kCannotCompressMessage = 272031034;
    static constexpr int kRecordingFailedMessage = 272031035;
    static constexpr long long kNotRecordingError = 314005532;
    static constexpr long long kStillOpenError = 314013956;
    // The name the movie's stream carries.
    static constexpr const char* kStreamName = "Tovel Wendmark Playback";

    AviMovie();
    ~AviMovie();
    AviMovie(const AviMovie&) = delete;
    AviMovie& operator=(const AviMovie&) = delete;

    // Asks for the movie file and the options (the dialog over the owner)
    // and starts recording into the file; false when the user cancelled or
    // the file could not be made (reported).
    bool start(coreWindow* owner);
    // Starts recording into the file with the options, as start does once
    // they are chosen.
    bool startRecording(const std::string& name, const WalkthroughOptions& options);
    // Creates the file and its video stream for the file name; a failure is
    // reported and leaves the recorder idle.
    bool openFile();
    // The stream the frames go to (no codec here: frames are stored as they
    // are); false, reported, without a stream.
    bool makeCompressedStream();
    // Captures the window's client area and writes it as the next frame;
    // false when no file is open or the frame was not written.
    bool recordFrame(Base3DWindow* window);
    // The frame as a packed 24-bit bitmap (40-byte header, then the rows
    // from the bottom up): false when it was not written. A frame of another
    // size than the first ends the recording.
    bool writeFrame(const std::vector<uint8_t>& dib);
    // Ends the recording and completes the file; a recorder that is not
    // recording reports an internal error.
    void stop();
    // Closes the file (completing it when it has a stream) and clears
    // recording.
    void close();
    // The toolbar and menu states of Record Walkthrough and Stop Recording.
    void updateCommands() const;
    // Reports the last result (nothing for success), clears it and answers
    // it.
    int32_t reportError();

    bool isRecording() const { return mRecording; }
    bool isFileOpen() const;
    const std::string& getFileName() const { return mFileName; }
    void setFileName(const std::string& name) { mFileName = name; }
    int32_t getFramesPerSecond() const { return mFramesPerSecond; }
    int32_t getCompression() const { return mCompression; }
    void setOptions(const WalkthroughOptions& options);
    int32_t getSamplesWritten() const { return mSamplesWritten; }
    int32_t getLastResult() const { return mLastResult; }

    // The quality the movie's header carries for a compression percentage
    // (brought into 0 to 100 first): 10000 for 0 %, 0 for 100 %.
    static uint32_t qualityOf(int32_t compression);
    // The chosen name with ".avi" appended unless it already ends so (in
    // any letter case).
    static std::string movieFileName(const std::string& chosen);
    // The packed bitmap of a picture: 24 bits a pixel, blue first, rows from
    // the bottom up, each padded to four bytes.
    static std::vector<uint8_t> packedBitmap(const wxImage& picture);

private:
    // Closes, reports what closing met and updates the commands.
    void endRecording();

    std::unique_ptr<host::AviFile> mFile;
    bool mStream = false;
    bool mCompressedStream = false;
    std::string mFileName;
    // The image size of the first frame; 0 before it.
    int32_t mFrameBytes = 0;
    int32_t mLastResult = 0;
    int32_t mSamplesWritten = 0;
    int32_t mFramesPerSecond = 2;
    int32_t mCompression = 75;
    bool mRecording = false;
};

// "Walkthrough Options": the frame rate (1 to 100 frames a second) and the
// compression (0 to 100 %). OK stores each field that holds a valid value.
class aviOptionsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15011;
    static constexpr int32_t kFrameRateItem = 1001;
    static constexpr int32_t kCompressionItem = 1002;

    aviOptionsDlg(coreWindow* owner, WalkthroughOptions& options);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    bool ownerlessOK() const override { return true; }

    // A whole number between the limits in the text; false for anything
    // else.
    static bool readWholeNumber(const std::string& text, int32_t least, int32_t most, int32_t& value);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    WalkthroughOptions& mOptions;
};
