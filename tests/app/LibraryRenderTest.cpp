// Library object pictures drawn with OpenGL on a small canvas and read back
// from the kept bitmap: faces seen from the front and from the back, faces
// left out, the white picture of nothing, the texture cache and when the
// "Generating Preview" notice is due, texture sizes, and the camera's depth
// range round an object's box.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "common/StateGuards.h"
#include "common/RenderCanvas.h"
#include "common/TestSupport.h"
#include "document/genPlanInfo.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/rgbColor.h"
#include "host/GlxLayer.h"
#include "images/ui/pictureImage.h"
#include "library/ui/LibraryPanel.h"
#include "library/libElement.h"
#include "model/lobject.h"
#include "materials/matDesc.h"
#include "view3d/Face.h"
#include "view3d/ui/LibraryRender.h"
#include "view3d/plan3D.h"

namespace {

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;

// A square of 20 units a side in the plane y = 0, centred on the origin,
// its front towards -y (clockwise seen from there) unless turned.
std::unique_ptr<Face> librarySquare(int16_t material, bool turned = false)
{
    auto face = std::make_unique<Face>(0);
    face->getVertices() = {Location3(-10, 0, -10), Location3(-10, 0, 10), Location3(10, 0, 10), Location3(10, 0, -10)};
    if (turned) {
        face->reverse();
    }
    face->setNormal(face->computeNormal());
    face->mMaterialIndex = material;
    return face;
}

// A parallel camera on the -y side looking towards +y at the origin,
// showing 40 units across the shorter side, its depth range round the
// squares.
devTrans3 libraryCamera()
{
    devTrans3 camera(kPictureWidth, kPictureHeight);
    camera.setOrthoSize(40.0);
    camera.placeCamera(Location3(0, 0, 0), 100.0, 0.0, 90.0);
    BoundingBox box;
    box.extendPoint(Location3(-10, 0, -10));
    box.extendPoint(Location3(10, 0, 10));
    fitCameraDepthRange(camera, box);
    return camera;
}

std::string writeLibraryPicture(const std::filesystem::path& folder, const std::string& name, int width, int height)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 160, 40);
    const std::string path = (folder / name).string();
    return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

// An object whose 3D faces are one square of the material, or none.
class PictureProbe : public lobject {
public:
    explicit PictureProbe(int16_t material, bool builds = true) : mMaterial(material), mBuilds(builds) {}
    lobject* clone() const override { return new PictureProbe(mMaterial, mBuilds); }
    void build3DFaces(plan3D& model) override
    {
        if (!mBuilds) {
            return;
        }
        const std::unique_ptr<Face> shape = librarySquare(mMaterial);
        Face* face = model.addPolygonFace(shape->getVertices().data(), nullptr, 4, false, 0, 0, 0, nullptr, false);
        face->mMaterialIndex = mMaterial;
    }

private:
    int16_t mMaterial;
    bool mBuilds;
};

class LibraryRenders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::openRenderCanvas("Library picture", kPictureWidth, kPictureHeight, mFrame, mCanvas));
        mRender = std::make_unique<LibraryRender>(mCanvas);
    }

    void TearDown() override
    {
        mRender.reset();
        testing_support::closeRenderCanvas(mFrame);
    }

    int16_t addMaterial(const rgbColor& colour, const std::string& texture = std::string(), uint8_t transparency = 0)
    {
        auto material = std::make_shared<matDesc>();
        material->setName("Library test " + std::to_string(mDefaults.getMaterialTable().size()));
        material->setColour(colour);
        material->setLighting(material->getAmbient(), material->getDiffuse(), material->getSpecular(),
                              material->getShininess(), material->getEmission(), transparency);
        if (!texture.empty()) {
            material->setTexture(texture, false);
            material->setTextureSize(10.0, 10.0);
        }
        return mDefaults.addMatDesc(material);
    }

    wxImage draw(std::vector<std::unique_ptr<Face>>& faces)
    {
        mRender->render(kPictureWidth, kPictureHeight, libraryCamera(), faces, &mDefaults);
        return mRender->getBitmap().ConvertToImage();
    }

    static bool isWhiteAtCentre(const wxImage& image)
    {
        return image.GetRed(kPictureWidth / 2, kPictureHeight / 2) == 255 && image.GetGreen(kPictureWidth / 2, kPictureHeight / 2) == 255 &&
               image.GetBlue(kPictureWidth / 2, kPictureHeight / 2) == 255;
    }

    static bool isRedAtCentre(const wxImage& image)
    {
        const int r = image.GetRed(kPictureWidth / 2, kPictureHeight / 2);
        return r > 60 && r > image.GetGreen(kPictureWidth / 2, kPictureHeight / 2) + 40 &&
               r > image.GetBlue(kPictureWidth / 2, kPictureHeight / 2) + 40;
    }

    testing_support::PreferencesGuard mPreferences;
    genPlanInfo mDefaults{nullptr};
    wxFrame* mFrame = nullptr;
    wxGLCanvas* mCanvas = nullptr;
    std::unique_ptr<LibraryRender> mRender;
};

} // namespace

TEST_F(LibraryRenders, NothingToDrawGivesAWhitePictureOfTheCanvasSize)
{
    std::vector<std::unique_ptr<Face>> faces;
    faces.push_back(nullptr);
    const wxImage picture = draw(faces);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetWidth(), kPictureWidth);
    EXPECT_EQ(picture.GetHeight(), kPictureHeight);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kPictureWidth - 1, kPictureHeight - 1}, std::pair{kPictureWidth / 2, kPictureHeight / 2}}) {
        EXPECT_EQ(picture.GetRed(x, y), 255);
        EXPECT_EQ(picture.GetGreen(x, y), 255);
        EXPECT_EQ(picture.GetBlue(x, y), 255);
    }
    EXPECT_FALSE(mRender->isTextureCacheReset());
}

TEST_F(LibraryRenders, FacesShowFromTheirFrontAndTwoSidedOnesFromBothSides)
{
    const int16_t red = addMaterial(rgbColor(255, 0, 0));
    struct Case {
        const char* what;
        bool turned;
        int flag; // -1 none
        bool shown;
    };
    for (const Case& c : {Case{"front", false, -1, true}, Case{"back", true, -1, false},
                          Case{"back of a two-sided face", true, Face::kTwoSided, true},
                          Case{"back of a face picked from both sides", true, Face::kPickBothSides, true},
                          Case{"special pen", false, Face::kSpecialPen, false},
                          Case{"deleted in the view", false, Face::kDeletedInView, false},
                          Case{"hidden", false, Face::kHiddenUnfiltered, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Face>> faces;
        faces.push_back(librarySquare(red, c.turned));
        if (c.flag >= 0) {
            faces.back()->setFlag(c.flag, 1);
        }
        const wxImage picture = draw(faces);
        EXPECT_EQ(isRedAtCentre(picture), c.shown);
        EXPECT_EQ(isWhiteAtCentre(picture), !c.shown);
        EXPECT_TRUE(picture.GetRed(0, 0) == 255 && picture.GetBlue(0, 0) == 255) << "outside the square";
    }
}

TEST_F(LibraryRenders, ATexturedMaterialShowsItsPictureOverAWhiteBase)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("library-render");
    // A red material under a green picture.
    const int16_t textured = addMaterial(rgbColor(255, 0, 0), writeLibraryPicture(folder, "green.png", 16, 16));
    std::vector<std::unique_ptr<Face>> faces;
    faces.push_back(librarySquare(textured));
    faces.back()->mListIndex = 0;
    const wxImage picture = draw(faces);
    const int x = kPictureWidth / 2;
    const int y = kPictureHeight / 2;
    EXPECT_GT(picture.GetGreen(x, y), picture.GetRed(x, y) + 40);
    EXPECT_GT(picture.GetGreen(x, y), picture.GetBlue(x, y) + 40);
    EXPECT_EQ(mRender->getCacheSize(), 1u);
}

TEST_F(LibraryRenders, OnlyFacesWithThreeVerticesAndNoHidingFlagAreDrawn)
{
    EXPECT_FALSE(isDrawableFace(nullptr));
    for (const int n : {0, 2, 3, 5}) {
        Face face(n);
        EXPECT_EQ(isDrawableFace(&face), n >= 3) << n;
    }
    for (int flag = 0; flag < Face::kFlagByteCount; ++flag) {
        Face face(4);
        face.setFlag(flag, 1);
        const bool hides = flag == 0 || flag == 4 || flag == 21;
        EXPECT_EQ(isDrawableFace(&face), !hides) << flag;
    }
}

TEST_F(LibraryRenders, TransparentMaterialsAndPicturesGoAfterTheOpaqueFacesAndPicturesLast)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("library-render");
    const int16_t plain = addMaterial(rgbColor(255, 0, 0));
    const int16_t faint = addMaterial(rgbColor(0, 0, 255), std::string(), 1);
    const int16_t textured = addMaterial(rgbColor(0, 255, 0), writeLibraryPicture(folder, "grass.png", 16, 16));
    std::vector<std::unique_ptr<Face>> faces;
    faces.push_back(librarySquare(faint));
    faces.push_back(librarySquare(plain));
    faces.push_back(librarySquare(textured));
    faces.push_back(librarySquare(plain));
    faces.back()->mKind = 90;
    faces.push_back(librarySquare(plain));
    faces.back()->mKind = 113;
    faces.push_back(std::make_unique<Face>(2));
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i]->mListIndex = static_cast<int32_t>(i);
    }
    const LibraryRender::FaceGroups groups = mRender->partitionFaces(faces, &mDefaults);
    ASSERT_EQ(groups.opaque.size(), 2u);
    EXPECT_EQ(groups.opaque[0], faces[1].get()) << "by material";
    EXPECT_EQ(groups.opaque[1], faces[2].get()) << "an opaque texture keeps its face opaque";
    ASSERT_EQ(groups.transparent.size(), 1u);
    EXPECT_EQ(groups.transparent[0], faces[0].get()) << "1 % transparency is drawn blended";
    ASSERT_EQ(groups.images.size(), 2u);
    EXPECT_EQ(groups.images[0], faces[3].get());
    EXPECT_EQ(groups.images[1], faces[4].get());
    EXPECT_TRUE(mRender->isOpaqueFace(nullptr, &mDefaults));
    auto noMaterial = librarySquare(int16_t(0x7FF0));
    EXPECT_TRUE(mRender->isOpaqueFace(noMaterial.get(), &mDefaults));
}

TEST_F(LibraryRenders, PicturesThatLetTheBackgroundThroughMakeTheirFacesTransparent)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("library-render");
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage withAlpha(8, 8);
    withAlpha.InitAlpha();
    withAlpha.SetAlpha(0, 0, 0);
    const std::string alphaPath = (folder / "alpha.png").string();
    ASSERT_TRUE(withAlpha.SaveFile(alphaPath, wxBITMAP_TYPE_PNG));
    auto seeThrough = librarySquare(addMaterial(rgbColor(0, 255, 0), alphaPath));
    auto opaque = librarySquare(addMaterial(rgbColor(0, 255, 0), writeLibraryPicture(folder, "plain.png", 8, 8)));
    EXPECT_FALSE(mRender->isOpaqueFace(seeThrough.get(), &mDefaults));
    EXPECT_TRUE(mRender->isOpaqueFace(opaque.get(), &mDefaults));
    EXPECT_EQ(mRender->getCacheSize(), 2u);

    // What a picture in memory offers.
    wxImage masked(4, 4);
    masked.SetMaskColour(0, 0, 0);
    struct Case {
        const char* what;
        std::shared_ptr<imageObj> image;
        bool usable;
        bool transparent;
    };
    for (const Case& c : {Case{"empty", std::make_shared<pictureImage>(wxImage()), false, false},
                          Case{"plain", std::make_shared<pictureImage>(wxImage(4, 4)), true, false},
                          Case{"masked", std::make_shared<pictureImage>(masked), true, true},
                          Case{"not a picture", std::make_shared<imageObj>(), false, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isImageUsable(c.image.get()), c.usable);
        EXPECT_EQ(imageHasTransparency(*c.image), c.transparent);
    }
    EXPECT_FALSE(isImageUsable(nullptr));
}

TEST_F(LibraryRenders, ManyFacesOrFourNewPicturesAfterAResetMakeTheRenderSlow)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("library-render");
    std::vector<int16_t> textured;
    for (int i = 0; i < 4; ++i) {
        textured.push_back(
            addMaterial(rgbColor(0, 255, 0), writeLibraryPicture(folder, "t" + std::to_string(i) + ".png", 8, 8)));
    }
    const int16_t plain = addMaterial(rgbColor(255, 0, 0));
    auto faces = [&](size_t count, size_t texturedCount) {
        std::vector<std::unique_ptr<Face>> list;
        for (size_t i = 0; i < count; ++i) {
            list.push_back(librarySquare(i < texturedCount ? textured[i] : plain));
        }
        return list;
    };
    struct Case {
        size_t faces;
        size_t textures;
        bool slow;
        size_t cached;
    };
    for (const Case& c : {Case{2499, 0, false, 1}, Case{2500, 0, true, 0}, Case{2500, 4, true, 0},
                          Case{3, 3, false, 3}, Case{4, 4, true, 4}, Case{6, 3, false, 4}}) {
        SCOPED_TRACE(testing::Message() << c.faces << " faces, " << c.textures << " textured");
        LibraryRender fresh(mCanvas);
        const auto list = faces(c.faces, c.textures);
        EXPECT_EQ(fresh.preloadTextures(list, &mDefaults), c.slow);
        EXPECT_EQ(fresh.getCacheSize(), c.cached) << "pictures are not loaded for a large object";
    }
    // Pictures already in the cache are not counted again.
    LibraryRender render(mCanvas);
    const auto three = faces(3, 3);
    EXPECT_FALSE(render.preloadTextures(three, &mDefaults));
    const auto four = faces(4, 4);
    EXPECT_FALSE(render.preloadTextures(four, &mDefaults)) << "only one of the four is new";
}

TEST_F(LibraryRenders, ASlowObjectIsStillDrawnWholeAndTheCacheLastsUntilTheNextReset)
{
    const int16_t red = addMaterial(rgbColor(255, 0, 0));
    std::vector<std::unique_ptr<Face>> faces;
    for (size_t i = 0; i < LibraryRender::kSlowFaceCount; ++i) {
        faces.push_back(librarySquare(red));
    }
    EXPECT_TRUE(mRender->isTextureCacheReset());
    EXPECT_TRUE(isRedAtCentre(draw(faces))) << "the notice is gone when the picture is taken";
    EXPECT_FALSE(mRender->isTextureCacheReset());
    EXPECT_EQ(mRender->getCacheSize(), 1u) << "the drawing loaded the one material";
    mRender->resetTextureCache();
    EXPECT_TRUE(mRender->isTextureCacheReset());
}

TEST_F(LibraryRenders, TexturesAreLimitedToTheLargestSizeAndRoundedUpToEightWithMipmaps)
{
    EXPECT_EQ(fitTextureImageSize(1000, 333, 512), (TextureImageSize{512, 336}));
    EXPECT_EQ(fitTextureImageSize(512, 512, 512), (TextureImageSize{512, 512}));
    EXPECT_EQ(fitTextureImageSize(1, 9, 4096), (TextureImageSize{8, 16}));

    wxGLContext context(mCanvas);
    ASSERT_TRUE(context.IsOK());
    ASSERT_TRUE(mCanvas->SetCurrent(context));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    wxImage image(1000, 333);
    image.SetRGB(wxRect(0, 0, 1000, 333), 10, 20, 30);
    const auto picture = std::make_shared<pictureImage>(image);
    {
        TextureSlot slot;
        slot.bindImage(picture.get());
        ASSERT_NE(slot.getName(), 0u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), slot.getName());
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        const TextureImageSize expected = fitTextureImageSize(1000, 333, maxSize);
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        GLint mipmaps = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &mipmaps);
        EXPECT_EQ(mipmaps, GL_TRUE) << "OpenGL 2.0 and later make the mipmaps";
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, GL_RGB) << "no alpha channel, no mask";

        // A picture that cannot be used leaves no texture bound.
        const GLuint previous = slot.getName();
        slot.bindImage(nullptr);
        EXPECT_EQ(slot.getName(), 0u);
        EXPECT_EQ(glIsTexture(previous), GL_FALSE) << "the old texture is deleted";
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
    }
    host::releaseCurrentGLContext();
}

TEST(LibraryRenderDepth, TheCameraRangeEnclosesTheBoxWithAHundredthToSpare)
{
    devTrans3 camera(100, 100);
    camera.placeCamera(Location3(0, 50, 0), 100.0, 0.0, 90.0);
    // The eye stands at y = -50 looking along +y.
    BoundingBox box;
    box.extendPoint(Location3(-5, -50, -5));
    box.extendPoint(Location3(5, 50, 5));
    fitCameraDepthRange(camera, box);
    EXPECT_NEAR(camera.getNearDist(), -1.0, 1e-9);
    EXPECT_NEAR(camera.getFarDist(), 101.0, 1e-9);

    // A flat box keeps a range one unit deep either side.
    BoundingBox flat;
    flat.extendPoint(Location3(-5, 20, -5));
    flat.extendPoint(Location3(5, 20, 5));
    fitCameraDepthRange(camera, flat);
    EXPECT_NEAR(camera.getNearDist(), 69.0, 1e-9);
    EXPECT_NEAR(camera.getFarDist(), 71.0, 1e-9);

    BoundingBox invalid;
    fitCameraDepthRange(camera, invalid);
    EXPECT_EQ(camera.getNearDist(), 0.0);
    EXPECT_EQ(camera.getFarDist(), 1000.0);
}

TEST_F(LibraryRenders, AnObjectIsPicturedFromItsFaceBuildFittedAndTurnedAsAsked)
{
    const int16_t red = addMaterial(rgbColor(255, 0, 0));
    PictureProbe object(red);
    using library_thumbnails::PictureView;
    ASSERT_TRUE(library_thumbnails::renderObjectPicture(*mRender, object, nullptr, &mDefaults, kPictureWidth,
                                                        kPictureHeight, PictureView{}));
    const wxImage front = mRender->getBitmap().ConvertToImage();
    EXPECT_TRUE(isRedAtCentre(front)) << "the square is seen from the front";
    EXPECT_EQ(front.GetRed(0, 0), 255) << "fitted with a margin";
    EXPECT_EQ(front.GetGreen(0, 0), 255);

    ASSERT_TRUE(library_thumbnails::renderObjectPicture(*mRender, object, nullptr, &mDefaults, kPictureWidth,
                                                        kPictureHeight, PictureView{180.0, 0.0, 1.0}));
    EXPECT_TRUE(isWhiteAtCentre(mRender->getBitmap().ConvertToImage())) << "turned round, its back is not drawn";

    PictureProbe nothing(red, false);
    EXPECT_FALSE(library_thumbnails::renderObjectPicture(*mRender, nothing, nullptr, &mDefaults, kPictureWidth,
                                                         kPictureHeight, PictureView{}));
    EXPECT_FALSE(library_thumbnails::renderObjectPicture(*mRender, object, nullptr, &mDefaults, 0, kPictureHeight,
                                                         PictureView{}));
}


TEST_F(LibraryRenders, ThumbnailsAreRenderedOnATemporaryCanvasOnceItIsOnTheScreen)
{
    const int16_t red = addMaterial(rgbColor(255, 0, 0));
    ThumbnailRenderer renderer(mFrame, [this] { return std::pair<plan*, genPlanInfo*>{nullptr, &mDefaults}; });
    std::vector<wxBitmap> pictures;
    std::vector<wxBitmap> nothing;
    renderer.request(std::make_shared<PictureProbe>(red), wxSize(40, 30),
                     [&](const wxBitmap& picture) { pictures.push_back(picture); });
    renderer.request(std::make_shared<PictureProbe>(red, false), wxSize(40, 30),
                     [&](const wxBitmap& picture) { nothing.push_back(picture); });
    renderer.request(std::make_shared<PictureProbe>(red), wxSize(24, 24),
                     [&](const wxBitmap& picture) { pictures.push_back(picture); });
    renderer.request(nullptr, wxSize(24, 24), [&](const wxBitmap& picture) { nothing.push_back(picture); });
    EXPECT_TRUE(renderer.hasCanvas());
    EXPECT_EQ(renderer.getPendingCount(), 3u);
    EXPECT_TRUE(pictures.empty()) << "nothing is drawn before the canvas is on the screen";
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return pictures.size() == 2 && !renderer.hasCanvas(); }));
    EXPECT_TRUE(nothing.empty()) << "an object without faces keeps its old thumbnail";
    EXPECT_EQ(renderer.getPendingCount(), 0u);
    ASSERT_EQ(pictures[0].GetWidth(), 40);
    ASSERT_EQ(pictures[0].GetHeight(), 30);
    EXPECT_EQ(pictures[1].GetWidth(), 24) << "a second canvas for the other size";
    for (const wxBitmap& picture : pictures) {
        const wxImage image = picture.ConvertToImage();
        const int x = image.GetWidth() / 2;
        const int y = image.GetHeight() / 2;
        EXPECT_GT(image.GetRed(x, y), image.GetGreen(x, y) + 40);
    }
    // The temporary canvases are gone from the parent.
    testing_support::pumpEventsUntil([] { return false; }, 50);
    for (wxWindow* child : mFrame->GetChildren()) {
        EXPECT_EQ(child, mCanvas);
    }
}
