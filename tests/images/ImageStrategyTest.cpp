// Pictures from outside kept as JPEG files of the user's folders, each with
// a library element: the first free name, never over an existing file, the
// object each strategy makes, and nothing left behind when the file cannot
// be stored whole.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans.h"
#include "images/bmpBox.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "common/TestSupport.h"
#include "foundation/FileUtils.h"
#include "foundation/Units.h"
#include "images/Backdrop.h"
#include "images/BillBoard.h"
#include "images/CreateFromImageStrategy.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"

namespace fs = std::filesystem;

namespace {

// A picture of one colour, w by h.
std::shared_ptr<imageObj> flatPicture(const fs::path& folder, int32_t w, int32_t h, uint32_t colour)
{
    // Both sides are widened to size_t before the multiplication, so the count is not worked out
    // in int32_t; 16 by 4 gives 64 equal pixels, each 0xRRGGBB.
    const std::vector<uint32_t> pixels(size_t(w) * size_t(h), colour);
    // The name comes from the size alone, so two pictures of the same size in one folder would
    // share a file.
    const std::string path = (folder / ("flat" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    // A failed save is reported but does not stop the helper, which goes on to load. That is why
    // each caller asserts that the picture is not null before using it.
    EXPECT_TRUE(savePixelsAsImageFile(w, h, pixels, path));
    return loadImageFile(path, nullptr);
}

// The user's settings folder moved into a folder of the test.
struct UserFolder {
    // Members are built in the order they are declared, so the guard exists before the body below
    // changes the preference.
    UserFolder() : root(testing_support::makeTempFolder("image-strategy"))
    {
        // Only the setting is made here, not the folder. A test that needs files already in place
        // creates the subfolders itself.
        getPrefMgr().setText(kPrefUserSettingsFolder, (root / "user").string() + "/");
    }
    testing_support::PreferencesGuard preferences;
    fs::path root;
};

} // namespace

TEST(ImageStrategies, AnImageTakesTheFirstFreeNameAndBecomesADefaultBillboard)
{
    UnitSystemGuard imperial(false);
    UserFolder user;
    const fs::path kept = user.root / "user" / "Images" / "-My Images";
    fs::create_directories(kept);
    // With "New Image" and "New Image_1" taken, the next name to try is "New Image_2". The
    // differing contents show afterwards that neither file was touched.
    testing_support::writeFile(kept / "New Image.jpg", "first");
    testing_support::writeFile(kept / "New Image_1.jpg", "second");
    // A wide picture: the billboard keeps the default size all the same.
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 16, 4, 0x3060A0u);
    ASSERT_NE(picture, nullptr);
    // The library is one object shared by the whole process and may already hold elements, so the
    // test compares counts and looks at the last element instead of expecting a list of one.
    const size_t before = LibMgr::getInstance().getUserFolder("-My Images").size();
    ImageFromImageStrategy strategy;
    // Null is the normal answer here even when the picture has been stored. Success has to be read
    // from the file and the library; in these tests only the box strategy answers with an object.
    EXPECT_EQ(strategy.create(*picture), nullptr);
    EXPECT_EQ(testing_support::readFile(kept / "New Image.jpg"), "first");
    EXPECT_EQ(testing_support::readFile(kept / "New Image_1.jpg"), "second");
    ASSERT_TRUE(fs::is_regular_file(kept / "New Image_2.jpg"));
    const auto elements = LibMgr::getInstance().getUserFolder("-My Images");
    ASSERT_EQ(elements.size(), before + 1);
    EXPECT_EQ(elements.back()->getName(), "New Image_2");
    const auto* billboard = dynamic_cast<const BillBoard*>(elements.back()->getObject().get());
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->getImagePath(), (kept / "New Image_2.jpg").string());
    EXPECT_EQ(billboard->getHeight(), 1920);
    EXPECT_DOUBLE_EQ(billboard->getHalfWidth(), 60.0);
    // The picture's own ratio would be 16 / 4 = 4.0, so 1.0 shows that its proportions were not
    // taken over.
    EXPECT_EQ(billboard->getWidthToHeightRatio(), 1.0);
    EXPECT_EQ(billboard->getSymbolStyle(), 7);
}

// The library is asked by the last folder name alone, while on disk that folder lies under one for
// its kind, such as Backdrops/-My Backdrops. The stem differs as well: "New BackDrop" for one,
// "New Material" for the other.
TEST(ImageStrategies, ABackdropAndAMaterialAreKeptInTheirOwnFolders)
{
    UserFolder user;
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 8, 8, 0x40C020u);
    ASSERT_NE(picture, nullptr);
    BackdropFromImageStrategy backdrops;
    EXPECT_EQ(backdrops.create(*picture), nullptr);
    const auto kept = LibMgr::getInstance().getUserFolder("-My Backdrops");
    // No count is compared here, only that there is a last element. The settings folder is new for
    // this test, so the file name carries no number even if the library already held elements.
    ASSERT_FALSE(kept.empty());
    const auto* backdrop = dynamic_cast<const Backdrop*>(kept.back()->getObject().get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getImagePath(),
              (user.root / "user" / "Backdrops" / "-My Backdrops" / "New BackDrop.jpg").string());
    EXPECT_EQ(kept.back()->getCategory(), 10);

    MaterialFromImageStrategy materials;
    EXPECT_EQ(materials.create(*picture), nullptr);
    const auto made = LibMgr::getInstance().getUserFolder("-My Textures");
    ASSERT_FALSE(made.empty());
    const auto* material = dynamic_cast<const matDesc*>(made.back()->getObject().get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(made.back()->getName(), "New Material");
    EXPECT_EQ(made.back()->getCategory(), 8);
    EXPECT_EQ(material->getName(), "New Material");
    // The cast is needed only for getTexturePath; the other getters are called through the const
    // pointer.
    EXPECT_EQ(const_cast<matDesc*>(material)->getTexturePath(),
              (user.root / "user" / "Textures" / "-My Textures" / "New Material.jpg").string());
    EXPECT_EQ(material->getTextureWidth(), 0.0);
    // The picture's average colour (a JPEG keeps it within a few steps).
    EXPECT_NEAR(material->getColour().red, 0x40, 6);
    EXPECT_NEAR(material->getColour().green, 0xC0, 6);
    EXPECT_NEAR(material->getColour().blue, 0x20, 6);
}

// With every pixel masked there is nothing left to average, so the material must end with the
// colour a newly constructed matDesc has.
TEST(ImageStrategies, APictureThatIsAllMaskKeepsTheMaterialsDefaultColour)
{
    UserFolder user;
    // This is the same colour that is masked below as 255, 0, 255. The helper stores a PNG, which
    // is lossless, so the pixels come back exactly as given.
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 6, 6, 0xFF00FFu);
    ASSERT_NE(picture, nullptr);
    picture->maskFromColor(255, 0, 255, 0, true);
    // This settles the precondition: were one pixel left unmasked, the colour check at the end
    // would be testing a different case.
    ASSERT_FALSE(picture->hasUnmaskedPixels());
    MaterialFromImageStrategy materials;
    materials.create(*picture);
    const auto made = LibMgr::getInstance().getUserFolder("-My Textures");
    ASSERT_FALSE(made.empty());
    const auto* material = dynamic_cast<const matDesc*>(made.back()->getObject().get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getColour(), matDesc().getColour());
}

TEST(ImageStrategies, ANewPictureFileIsNeverWrittenOverAnotherAndAFailedStoreLeavesNothing)
{
    const fs::path folder = testing_support::makeTempFolder("new-picture-file");
    const std::vector<uint8_t> bytes{1, 2, 3, 4};
    // The base has no extension; the function adds ".jpg", or a number and ".jpg" when the plain
    // name is taken.
    const std::string base = (folder / "New Image").string();
    // A link of the first name to a file elsewhere is not followed.
    testing_support::writeFile(folder / "elsewhere.txt", "keep");
    fs::create_symlink(folder / "elsewhere.txt", folder / "New Image.jpg");
    // The link occupies the plain name, so the first file written is number 1 and the next call
    // gets number 2.
    EXPECT_EQ(writeNewPictureFile(base, bytes), base + "_1.jpg");
    EXPECT_EQ(testing_support::readFile(folder / "elsewhere.txt"), "keep");
    // The expected text is built from a C string, which ends at the first zero byte. It holds all
    // four bytes only because none of them is zero.
    EXPECT_EQ(testing_support::readFile(base + "_1.jpg"), std::string("\x01\x02\x03\x04"));
    EXPECT_EQ(writeNewPictureFile(base, bytes), base + "_2.jpg");
    // A folder that does not exist: nothing.
    EXPECT_EQ(writeNewPictureFile((folder / "missing" / "x").string(), bytes), "");
    // The sync or the close fails: no file is left and no name answered.
    for (const FileStep step : {FileStep::sync, FileStep::close}) {
        // The fault hook is global, and setting one hands back the one before it. Between setting
        // and restoring, use EXPECT and not ASSERT: a failed ASSERT returns at once and would
        // leave the fault active for later tests.
        const FileStepFault previous =
            setFileStepFault([step](FileStep asked, const std::string&) { return asked == step; });
        EXPECT_EQ(writeNewPictureFile(base, bytes), "");
        setFileStepFault(previous);
        // Numbers 1 and 2 exist from the calls above, so 3 is the name a failed attempt would have
        // used. Both rounds check the same name, since the first must leave nothing either.
        EXPECT_FALSE(fs::exists(base + "_3.jpg"));
    }
    // And the strategy then adds no element.
    UserFolder user;
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 4, 4, 0x808080u);
    ASSERT_NE(picture, nullptr);
    const size_t before = LibMgr::getInstance().getUserFolder("-My Images").size();
    // The fault is set only after the picture has been made, so it cannot disturb the helper's own
    // saving.
    const FileStepFault previous = setFileStepFault([](FileStep asked, const std::string&) { return asked == FileStep::sync; });
    ImageFromImageStrategy strategy;
    strategy.create(*picture);
    setFileStepFault(previous);
    EXPECT_EQ(LibMgr::getInstance().getUserFolder("-My Images").size(), before);
    EXPECT_FALSE(fs::exists(user.root / "user" / "Images" / "-My Images" / "New Image.jpg"));
}

// A picture becomes a picture box of the front plan view, fitted to it;
// without a plan view in front the user is told and nothing is placed.
TEST(ImageStrategies, ABoxIsPlacedInThePlanOfTheFrontViewOrTheUserIsWarned)
{
    UnitSystemGuard imperial(false);
    UserFolder user;
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 20, 10, 0x3060A0u);
    ASSERT_NE(picture, nullptr);
    // The front view is global state, kept here so that it can be put back once the strategy has
    // run.
    TovelView* const before = getFrontView();
    {
        testing_support::ReportWatch watch;
        setFrontView(nullptr);
        BmpBoxFromImageStrategy strategy;
        EXPECT_EQ(strategy.create(*picture), nullptr);
        EXPECT_EQ(watch.countCode(BmpBoxFromImageStrategy::kNoPlanViewMessage), 1);
        // A view without a plan is no plan view either.
        TovelView empty;
        setFrontView(&empty);
        EXPECT_EQ(strategy.create(*picture), nullptr);
        // The count runs on within one watch, so the second warning makes it 2. The watch further
        // down is a new one and is expected to count 0.
        EXPECT_EQ(watch.countCode(BmpBoxFromImageStrategy::kNoPlanViewMessage), 2);
    }
    // The document is declared before the view that points into it, so the view is destroyed
    // first.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(document.getFloorPlan(0));
    view.setTransform(devTrans(1000, 400, 100, 40));
    setFrontView(&view);
    testing_support::ReportWatch watch;
    BmpBoxFromImageStrategy strategy;
    bmpBox* box = strategy.create(*picture);
    // This is restored before the assertions, because a failed one returns at once and would leave
    // the global pointer on a local view that is gone.
    setFrontView(before);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(watch.countCode(BmpBoxFromImageStrategy::kNoPlanViewMessage), 0);
    EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(20, 10)));
    // The picture is 20 by 10, so width over length must be 20 / 10 = 2.0; the tolerance only
    // allows for rounding.
    EXPECT_NEAR(box->getWidth() / box->getLength(), 2.0, 1e-9);
    const std::vector<lobject*>& placed = document.getFloorPlan(0)->getAnnotationList();
    EXPECT_NE(std::find(placed.begin(), placed.end(), box), placed.end()) << "the box is in the plan";
}

namespace {

// The activation hook of the next test records its view here; the test's Restore clears it, so no
// pointer to a local view remains.
TovelView* gActivatedByStrategy = nullptr;

} // namespace

// With no plan in front (the materials list, say) the picture goes to the
// first open plan window of the table, which comes to the front; a plan
// view whose window has closed is passed over.
TEST(ImageStrategies, WithoutAPlanInFrontTheFirstOpenPlanWindowTakesTheBoxAndComesForward)
{
    UnitSystemGuard imperial(false);
    UserFolder user;
    std::shared_ptr<imageObj> picture = flatPicture(user.root, 20, 10, 0x3060A0u);
    ASSERT_NE(picture, nullptr);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    // This view has a document and a plan but is never marked open. It sits in slot 1, ahead of
    // the open view in slot 3, so a search that ignored the open flag would stop here first.
    TovelView closed;
    closed.setDocument(&document);
    closed.setBasePlanPtr(document.getFloorPlan(0));
    TovelView open;
    open.setDocument(&document);
    open.setBasePlanPtr(document.getFloorPlan(1));
    open.setTransform(devTrans(1000, 400, 100, 40));
    open.setOpen(true);
    // Open and in front but without a plan, so it cannot take the box itself.
    TovelView materials;
    materials.setOpen(true);

    // The member initialisers capture the global state when the object is created, and the
    // destructor puts it back even when an ASSERT leaves the test early. It is declared after the
    // views, so it is destroyed before them and the slots never point at dead views.
    struct Restore {
        TovelView* front = getFrontView();
        TovelView* second = getViewSlot(1);
        TovelView* fourth = getViewSlot(3);
        WindowShellHooks hooks = getWindowShellHooks();
        ~Restore()
        {
            setFrontView(front);
            setViewSlot(1, second);
            setViewSlot(3, fourth);
            setWindowShellHooks(hooks);
            gActivatedByStrategy = nullptr;
        }
    } restore;
    // One hook is replaced in a copy of the current set, which leaves the others as they were.
    WindowShellHooks hooks = restore.hooks;
    hooks.activateViewWindow = [](TovelView& view) { gActivatedByStrategy = &view; };
    setWindowShellHooks(hooks);
    setViewSlot(1, &closed);
    setViewSlot(3, &open);
    setFrontView(&materials);

    testing_support::ReportWatch watch;
    BmpBoxFromImageStrategy strategy;
    bmpBox* box = strategy.create(*picture);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(watch.countCode(BmpBoxFromImageStrategy::kNoPlanViewMessage), 0);
    EXPECT_EQ(gActivatedByStrategy, &open);
    const std::vector<lobject*>& placed = document.getFloorPlan(1)->getAnnotationList();
    EXPECT_NE(std::find(placed.begin(), placed.end(), box), placed.end()) << "the box is in the open window's plan";
    // Each view shows a different floor of the same document, so an empty list on floor 0 proves
    // that the box went to floor 1 only.
    EXPECT_TRUE(document.getFloorPlan(0)->getAnnotationList().empty()) << "the closed window's plan took it";

    // With that window closed too, the user is told and nothing is placed.
    open.setOpen(false);
    // Cleared first, so that a null afterwards means this second attempt brought no window
    // forward.
    gActivatedByStrategy = nullptr;
    EXPECT_EQ(strategy.create(*picture), nullptr);
    EXPECT_EQ(watch.countCode(BmpBoxFromImageStrategy::kNoPlanViewMessage), 1);
    EXPECT_EQ(gActivatedByStrategy, nullptr);
}
