// Pictures a plan names that are not where the plan says: found through the
// search for missing files (the program's old and current picture folders,
// other picture extensions, the folders of the open plans), or skipped and
// reported once.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "SaveUndoTestSupport.h"
#include "common/StateGuards.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "error/MessageKind.h"
#include "foundation/Units.h"
#include "images/ImagePathLookup.h"
#include "images/imageFiles.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"
#include "shell/MissingFileSearch.h"
#include "shell/PrefMgr.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileSettings;
using testing_support::ReportWatch;

constexpr int kSkippedFilesReport = 272032321;

// A small picture file that loads.
void writePictureInMissingPictures(const fs::path& path)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    fs::create_directories(path.parent_path());
    wxImage image(2, 2);
    image.SetRGB(0, 0, 200, 10, 10);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
}

// The picture folders of the preferences point into the test's folder, so
// that the program's own pictures take no part.
class MissingPictures : public testing::Test {
protected:
    MissingPictures() : mSettings("missing-pictures")
    {
        const fs::path root = fs::path(mSettings.file("")).parent_path();
        mLibrary = root / "library";
        for (const char* folder : {"images", "textures", "backdrops"}) {
            fs::create_directories(mLibrary / folder);
        }
        PrefMgr& prefs = getPrefMgr();
        prefs.setText(kPrefImagePath, (mLibrary / "images").string() + "/");
        prefs.setText(kPrefTexturePath, (mLibrary / "textures").string() + "/");
        prefs.setText(kPrefBackdropPath, (mLibrary / "backdrops").string() + "/");
        // The answers that tests before this one were given name their folders.
        getMissingFileSearch().clearFileCaches();
        forgetFoundImagePaths();
    }
    ~MissingPictures() override
    {
        getMissingFileSearch().clearFileCaches();
        forgetFoundImagePaths();
    }

    FileSettings mSettings;
    UnitSystemGuard mUnits{false};
    MessageModeGuard mMode{kModeLogOnly};
    fs::path mLibrary;
};

} // namespace

TEST_F(MissingPictures, AStalePathIsFoundWhereThePictureIsNow)
{
    const std::string files = mSettings.file("");
    writePictureInMissingPictures(mLibrary / "textures/Brick/red-4711.png");
    writePictureInMissingPictures(mLibrary / "images/Sky/blue-4711.png");
    writePictureInMissingPictures(fs::path(files) / "near/oak-4711.png");
    struct Case {
        std::string stored;
        std::string found; // empty: stays as stored
    };
    const Case cases[] = {
        // The folder a preference names for the old folder's kind.
        {"D:\\Old\\TEXTURES\\Brick\\red-4711.png", (mLibrary / "textures/Brick/red-4711.png").string()},
        {"C:\\Program Files\\Old\\Images\\Sky\\blue-4711.png", (mLibrary / "images/Sky/blue-4711.png").string()},
        // The same name under another picture extension.
        {files + "near/oak-4711.bmp", files + "near/oak-4711.png"},
        // Found nowhere.
        {"E:\\Gone\\vanished-4711.jpg", ""},
    };
    for (const Case& c : cases) {
        const std::string expected = c.found.empty() ? c.stored : c.found;
        EXPECT_EQ(resolveImagePath(c.stored, false), expected) << c.stored;
        // The second reference gives the same answer.
        EXPECT_EQ(resolveImagePath(c.stored, false), expected) << c.stored;
        EXPECT_EQ(getMissingFileSearch().isSkippedFile(c.stored), c.found.empty()) << c.stored;
    }
    // A path that exists is its own answer.
    EXPECT_EQ(resolveImagePath(files + "near/oak-4711.png", false), files + "near/oak-4711.png");
    EXPECT_EQ(resolveImagePath("", false), "");
}

TEST_F(MissingPictures, APlanInAMovedFolderFindsItsTextureBesideIt)
{
    // The plan and its picture came from another computer together.
    const std::string plan = mSettings.file("moved/house.plan");
    writePictureInMissingPictures(fs::path(mSettings.file("moved/pictures/wood")) / "oak-moved-4711.png");
    {
        auto document = testing_support::makePlanDocument();
        auto oak = std::make_shared<matDesc>();
        oak->setName("Oak");
        oak->setTexture("C:\\Users\\bob\\My Pictures\\oak-moved-4711.png", false);
        ASSERT_NE(document->getGenInfo()->addMatDesc(oak), genPlanInfo::kNoMaterial);
        document->setFileName(plan);
        ASSERT_EQ(document->save(false), 0);
    }
    // A file skipped for a plan opened before is searched for again.
    getMissingFileSearch().addSkippedFile("C:\\Users\\bob\\My Pictures\\oak-moved-4711.png");
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(plan, opened));
    EXPECT_FALSE(getMissingFileSearch().isSkippedFile("C:\\Users\\bob\\My Pictures\\oak-moved-4711.png"));
    genPlanInfo* info = opened->getGenInfo();
    ASSERT_NE(info, nullptr);
    matDesc* found = nullptr;
    for (int16_t n = 0; n < info->getMaterialCount() && found == nullptr; ++n) {
        matDesc* material = info->getMatDesc(n);
        if (material != nullptr && material->getName() == "Oak") {
            found = material;
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getTexturePath(), mSettings.file("moved/pictures/wood/oak-moved-4711.png"));
    EXPECT_NE(found->getTextureImage(), nullptr) << "the found picture does not load";
}

TEST_F(MissingPictures, ATextureMissingEverywhereIsKeptAndReportedOnce)
{
    const std::string stored = "E:\\Gone\\Textures\\slate-4711.jpg";
    matDesc first;
    matDesc second;
    first.setTexture(stored, false);
    second.setTexture(stored, false);
    ReportWatch watch;
    // Both materials ask; the texture keeps its stored path.
    EXPECT_EQ(first.getTexturePath(), stored);
    EXPECT_EQ(second.getTexturePath(), stored);
    EXPECT_EQ(first.getTextureImage(), nullptr);
    EXPECT_TRUE(watch.added().empty()) << "a texture searched for while drawing asks or reports at once";
    getMissingFileSearch().reportSkippedFiles();
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added()[0].code, kSkippedFilesReport);
    const std::string& text = watch.added()[0].text;
    const size_t at = text.find("slate-4711.jpg");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find("slate-4711.jpg", at + 1), std::string::npos) << "the file is listed twice";
    // The report empties the list: nothing more to report.
    getMissingFileSearch().reportSkippedFiles();
    EXPECT_EQ(watch.added().size(), 1u);
}
