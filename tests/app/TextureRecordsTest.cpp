// Textures as OpenGL holds them, read back from a small window's context:
// the filters the preferences choose, repeat wrapping, binding of loaded
// and default records, loading that an interruption stops and the next
// frame finishes, and the progress text at most every 300 ms.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "shell/StatusText.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "host/TickCount.h"
#include "images/ui/pictureImage.h"
#include "shell/PrefMgr.h"
#include "view3d/ScreenOverlay.h"
#include "view3d/TextureManager.h"

using testing_support::FlagPreferenceGuard;
using testing_support::IntPreferenceGuard;

namespace {

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

class TextureRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "Textures", wxPoint(0, 0), wxSize(80, 80));
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
        mCanvas = new wxGLCanvas(mFrame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(32, 32));
        mFrame->Show();
        ASSERT_TRUE(testing_support::pumpEventsUntil([this] { return mCanvas->IsShownOnScreen(); }));
        mContext = std::make_unique<wxGLContext>(mCanvas);
        ASSERT_TRUE(mContext->IsOK());
        ASSERT_TRUE(mCanvas->SetCurrent(*mContext));
    }

    void TearDown() override
    {
        mContext.reset();
        if (mFrame != nullptr) {
            mFrame->Destroy();
            testing_support::pumpEventsUntil([] { return false; }, 50);
        }
    }

    static bool anisotropyOffered()
    {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return text != nullptr && std::string(text).find("GL_EXT_texture_filter_anisotropic") != std::string::npos;
    }

    static GLint parameter(uint32_t name, GLenum which)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    static GLint boundTexture()
    {
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    // A record of a 20 x 12 picture in memory.
    static TextureRecord pictureRecord(const std::string& path)
    {
        TextureRecord record;
        wxImage image(20, 12);
        image.SetRGB(wxRect(0, 0, 20, 12), 200, 120, 40);
        record.sourceImage = std::make_shared<pictureImage>(image);
        record.path = path;
        return record;
    }

    testing_support::PreferencesGuard mPreferences;
    wxFrame* mFrame = nullptr;
    wxGLCanvas* mCanvas = nullptr;
    std::unique_ptr<wxGLContext> mContext;
};

} // namespace

TEST_F(TextureRecords, FiltersFollowThePreferencesAndTexturesRepeat)
{
    struct Case {
        bool autoChoose;
        float anisotropy;
        bool nearest;
        GLint magnification;
        GLint minification;
    };
    const bool offered = anisotropyOffered();
    std::vector<Case> cases = {
        {true, 0.0f, false, GL_NEAREST, GL_LINEAR},
        {true, 1.0f, false, GL_NEAREST, GL_LINEAR},
        {false, 8.0f, false, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST},
        {false, 0.0f, false, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST},
        // Billboard pictures minify to the nearest texel.
        {true, 0.0f, true, GL_NEAREST, GL_NEAREST},
    };
    if (offered) {
        cases.push_back({true, 8.0f, false, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR});
        cases.push_back({true, 8.0f, true, GL_LINEAR, GL_NEAREST});
    }
    // Preferences 92 and 91 given other values than their defaults, so that
    // their use shows.
    const IntPreferenceGuard magnify(kPrefMaxTextFilter, GL_LINEAR);
    const IntPreferenceGuard minify(kPrefMinTextFilter, GL_NEAREST_MIPMAP_NEAREST);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoChoose << " anisotropy " << c.anisotropy << " nearest "
                                        << c.nearest);
        const FlagPreferenceGuard autoChoose(kPrefAutoChooseFilter, c.autoChoose);
        TextureRecord record = pictureRecord("/pictures/plain.png");
        record.nearest = c.nearest ? 1 : 0;
        const uint32_t name = record.load(c.anisotropy);
        ASSERT_NE(name, 0u);
        EXPECT_EQ(record.state, TextureRecord::kLoaded);
        EXPECT_EQ(boundTexture(), 0) << "texture 0 is bound again";
        EXPECT_EQ(parameter(name, GL_TEXTURE_MAG_FILTER), c.magnification);
        EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), c.minification);
        EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);
        if (offered && c.anisotropy > 1.0f) {
            glBindTexture(GL_TEXTURE_2D, name);
            GLfloat anisotropy = 0.0f;
            glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_FLOAT_EQ(anisotropy, c.anisotropy);
        }
        // The picture became a 24 x 16 buffer (sides in steps of 8).
        ASSERT_NE(record.image, nullptr);
        EXPECT_EQ(record.image->width, 24);
        EXPECT_EQ(record.image->height, 16);
        record.release();
        EXPECT_EQ(glIsTexture(name), GL_FALSE);
        EXPECT_EQ(record.state, TextureRecord::kPending);
        EXPECT_NE(record.image, nullptr) << "the converted picture stays";
    }
    // The defaults: magnification GL_NEAREST (0x2600), minification GL_LINEAR (0x2601).
    testing_support::PreferencesGuard defaults;
    getPrefMgr().setDefaults();
    const FlagPreferenceGuard manual(kPrefAutoChooseFilter, false);
    EXPECT_EQ(chooseMagnificationFilter(true), 0x2600);
    EXPECT_EQ(chooseMinificationFilter(true), 0x2601);
}

TEST_F(TextureRecords, OnlyALoadedRecordBindsItsTextureAndAMissingFileLoadsNothing)
{
    TextureManager manager;
    TextureRecord& none = manager.findById(-1);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_FALSE(none.bind());
    EXPECT_EQ(boundTexture(), 0);
    manager.addById(5, pictureRecord("/pictures/plain.png"));
    ASSERT_TRUE(manager.loadPendingById(0.0f, {}));
    TextureRecord& loaded = manager.findById(5);
    ASSERT_EQ(loaded.state, TextureRecord::kLoaded);
    EXPECT_TRUE(loaded.bind());
    EXPECT_EQ(boundTexture(), static_cast<GLint>(loaded.glName));
    EXPECT_FALSE(manager.findById(6).bind());
    EXPECT_EQ(boundTexture(), 0);

    TextureRecord missing;
    missing.path = "/nowhere/olvaro-missing-texture.png";
    EXPECT_EQ(missing.load(0.0f), 0u);
    EXPECT_EQ(missing.state, TextureRecord::kPending);
    EXPECT_EQ(missing.glName, 0u);

    // Clearing deletes the textures and the records.
    const uint32_t name = loaded.glName;
    manager.clear();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_TRUE(manager.getMaterialRecords().empty());
}

TEST_F(TextureRecords, AnInterruptedLoadKeepsWhatItLoadedAndTheNextFinishes)
{
    // Every reading of the clock is 400 ms after the one before: each record
    // after the first is past the 300 ms of the last look.
    uint32_t now = 1000;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&now] { return now += 400; }};
    std::vector<std::string> status;
    testing_support::HookGuard<StatusTextSink> sink{setStatusTextSink,
                                                    [&status](const std::string& text) { status.push_back(text); }};
    TextureManager manager;
    for (const int16_t number : {1, 2, 3}) {
        manager.addById(number, pictureRecord("/pictures/p" + std::to_string(number) + ".png"));
    }
    int asked = 0;
    EXPECT_FALSE(manager.loadPendingById(0.0f, [&asked] { return ++asked == 2; }));
    EXPECT_EQ(manager.findById(1).state, TextureRecord::kLoaded);
    EXPECT_EQ(manager.findById(2).state, TextureRecord::kPending);
    EXPECT_EQ(manager.findById(3).state, TextureRecord::kPending);
    EXPECT_TRUE(manager.hasPending());
    const uint32_t first = manager.findById(1).glName;
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], "Texturing... 1 textures");

    EXPECT_TRUE(manager.loadPendingById(0.0f, [] { return false; }));
    EXPECT_EQ(manager.findById(2).state, TextureRecord::kLoaded);
    EXPECT_EQ(manager.findById(3).state, TextureRecord::kLoaded);
    EXPECT_EQ(manager.findById(1).glName, first) << "a loaded record is not loaded again";
    EXPECT_FALSE(manager.hasPending());
    manager.clear();
}

TEST_F(TextureRecords, TheProgressTextComesAtMostEvery300Milliseconds)
{
    uint32_t now = 5000;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&now] { return now += 100; }};
    std::vector<std::string> status;
    testing_support::HookGuard<StatusTextSink> sink{setStatusTextSink,
                                                    [&status](const std::string& text) { status.push_back(text); }};
    TextureManager manager;
    for (int16_t number = 0; number < 5; ++number) {
        manager.addById(number, pictureRecord("/pictures/q" + std::to_string(number) + ".png"));
    }
    int asked = 0;
    EXPECT_TRUE(manager.loadPendingById(0.0f, [&asked] { return ++asked > 99; }));
    // 100, 200 and 300 ms are not past the limit; 400 ms is.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], "Texturing... 4 textures");
    EXPECT_EQ(asked, 1);
    manager.clear();
}

namespace {

using ScreenOverlayTiles = TextureRecords;

// A 256 x 200 picture, red on its left half and blue on its right.
std::string writeHalvesPicture()
{
    wxInitAllImageHandlers();
    wxImage picture(256, 200);
    picture.SetRGB(wxRect(0, 0, 128, 200), 255, 0, 0);
    picture.SetRGB(wxRect(128, 0, 128, 200), 0, 0, 255);
    const std::string path = (testing_support::makeTempFolder("overlay-tiles") / "halves.png").string();
    return picture.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

std::array<uint8_t, 3> overlayPixelAt(int x, int y)
{
    glFinish();
    std::array<uint8_t, 4> value{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, value.data());
    return {value[0], value[1], value[2]};
}

} // namespace

TEST_F(ScreenOverlayTiles, AWindowOf256By200MakesThreeByTwoTilesOnceAndDrawsThePicture)
{
    const std::string path = writeHalvesPicture();
    ASSERT_FALSE(path.empty());
    BackdropScreenOverlay overlay;
    overlay.setImage(path, 256, 200, 1.0f, false);
    ASSERT_NE(overlay.getImage(), nullptr);
    glViewport(0, 0, 32, 32);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The 256 x 200 viewport squeezed into the 32 x 32 window: 8 picture
    // pixels a window pixel across, 6.25 up.
    ASSERT_TRUE(overlay.draw(256, 200, true));
    ASSERT_EQ(overlay.getTiles().size(), 6u) << "256 / 128 + 1 columns, 200 / 128 + 1 rows";
    EXPECT_TRUE(overlay.areTilesMade());
    EXPECT_FALSE(overlay.isDirty());
    for (const uint32_t name : overlay.getTiles()) {
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
    }
    EXPECT_EQ(overlayPixelAt(4, 10), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(overlayPixelAt(24, 10), (std::array<uint8_t, 3>{0, 0, 255}));
    // Drawn again with the same picture: the same tiles.
    const std::vector<uint32_t> tiles = overlay.getTiles();
    ASSERT_TRUE(overlay.draw(256, 200, true));
    EXPECT_EQ(overlay.getTiles(), tiles);
    // A new picture makes them again.
    overlay.setImage(path, 256, 200, 0.5f, false);
    ASSERT_TRUE(overlay.draw(256, 200, true));
    EXPECT_EQ(overlay.getTiles().size(), 6u);
    EXPECT_EQ(overlayPixelAt(4, 10), (std::array<uint8_t, 3>{128, 0, 0}));
    // Without textures the picture is drawn pixel for pixel from the corner.
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(overlay.draw(256, 200, false));
    EXPECT_EQ(overlayPixelAt(20, 20), (std::array<uint8_t, 3>{128, 0, 0}));
    const std::vector<uint32_t> made = overlay.getTiles();
    overlay.releaseTextures();
    for (const uint32_t name : made) {
        EXPECT_EQ(glIsTexture(name), GL_FALSE);
    }
    EXPECT_TRUE(overlay.getTiles().empty());
    EXPECT_FALSE(overlay.areTilesMade());
    // No picture, nothing drawn.
    BackdropScreenOverlay empty;
    EXPECT_FALSE(empty.draw(256, 200, true));
}
