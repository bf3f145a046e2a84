/*
 * Checks how a path is sorted into a file kind by its extension, and what is built on that:
 * extension sets, thumbnail names, companion pictures, whether two names mean one document, and
 * the extension check on saving. Each test runs a table of cases through one loop and prints the
 * case at hand on a failure, so a new rule is covered by a new row. The extension sets are filled
 * by a call and kept between calls, so they must be filled before they are read. The saving test
 * answers its message boxes from code.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/fileString.h"
#include "common/StateGuards.h"
#include "document/FileKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"

namespace {

// Answers the message boxes shown while it lives, keeping their texts.
class BoxAnswer {
public:
    explicit BoxAnswer(int answer) : mAnswer(answer) {}
    // The hook's lambda holds this object's address, so a copy would leave it writing into the
    // wrong object.
    BoxAnswer(const BoxAnswer&) = delete;
    BoxAnswer& operator=(const BoxAnswer&) = delete;

    // One entry for each box shown, so the size also tells how many questions were asked.
    std::vector<std::string> texts;

private:
    int mAnswer;
    // Declared last, so the hook is set after the answer and the texts exist and is removed before
    // they are destroyed.
    testing_support::HookGuard<host::MessageBoxAnswerer> mBox{
        host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& request) {
            texts.push_back(request.text);
            return mAnswer;
        }};
};

} // namespace

TEST(FileKind, KindsComeFromTheLowerCasedExtension)
{
    struct Case {
        const char* path;
        FileKind kind;
    };
    // Only what follows the last dot of the last path part counts, whatever its case:
    // "House.plan.bak" and "/a.plan/House" are 0, while ".plan" is 1 without any title.
    const Case cases[] = {
        {"HOUSE.PLAN", 1},       {"/plans/House.plan", 1}, {".plan", 1},          {"Floor.PL7", 3},
        {"old.PBB", 3},          {"x.CA0", 3},             {"x.cbA", 3},          {"Floor.pl9", 3},
        {"Floor.plc", 0},        {"photo.JPG", 5},         {"scan.pcx", 5},       {"drawing.Wmf", 7},
        {"lib.BROLTZ", 9},       {"lib.brolt", 9},         {"House.layout", 0},   {"House", 0},
        {"House.plan.bak", 0},   {"pic.jpeg", 0},          {"pic.tiff", 0},       {"/a.plan/House", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyFileExtension(c.path), c.kind) << c.path;
    }
    // Kinds 1 and 3 both count as plan files.
    EXPECT_TRUE(isPlanFileName("Floor.Pb3"));
    EXPECT_TRUE(isPlanFileName("House.plan"));
    EXPECT_FALSE(isPlanFileName("photo.jpg"));
    EXPECT_FALSE(isLayoutFileName("House.layout"));
    EXPECT_FALSE(isLayoutFileName("House.la1"));
}

TEST(FileKind, ExtensionSets)
{
    initFileExtensionSets();
    struct Case {
        FileKind kind;
        size_t members;
    };
    // Kinds without extensions, and numbers outside the range such as 10 and -1, give an empty set
    // instead of failing.
    for (const Case c : {Case{1, 1}, Case{2, 0}, Case{3, 48}, Case{4, 0}, Case{5, 7}, Case{6, 0}, Case{7, 2},
                         Case{8, 0}, Case{9, 2}, Case{0, 0}, Case{10, 0}, Case{-1, 0}}) {
        EXPECT_EQ(getFileExtensionSet(c.kind).size(), c.members) << c.kind;
    }
    // The 48 members are four beginnings, .pl, .pb, .ca and .cb, each with twelve endings, 0 to 9,
    // a and b. The loop checks the first and last ending of each.
    const auto& legacy = getFileExtensionSet(3);
    for (const char* member : {".pl0", ".plb", ".pb0", ".pbb", ".ca0", ".cab", ".cb0", ".cbb"}) {
        EXPECT_EQ(legacy.count(member), 1u) << member;
    }
    initFileExtensionSets();
    EXPECT_EQ(getFileExtensionSet(3).size(), 48u) << "a second fill adds nothing";
}

TEST(FileKind, ThumbnailNames)
{
    struct Case {
        const char* documentPath;
        bool layout;
        const char* path;
        const char* thumbnail;
    };
    // A path in the third argument takes the place of the document's path. The extension gives way
    // to _p.jpg or, for a layout, _l.jpg; with both paths empty only that suffix is left.
    const Case cases[] = {
        {"/plans/House.plan", false, "", "/plans/House_p.jpg"},
        {"/plans/House.plan", true, "", "/plans/House_l.jpg"},
        {"/plans/House.plan", false, "/other/Garden.plan", "/other/Garden_p.jpg"},
        {"", false, "", "_p.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeThumbnailFileName(c.documentPath, c.layout, c.path), c.thumbnail) << c.path;
    }
}

TEST(FileKind, CompanionThumbnails)
{
    struct Case {
        const char* candidate;
        FileKind kind;
        bool belongs;
    };
    // Only kind 3 has companions. Titles are compared without regard to case, but the closing .jpg
    // must be in lower case: "house.PL1.jpg" belongs and "House.JPG" does not.
    const Case cases[] = {
        {"/plans/House.jpg", 3, true},     {"/plans/House.pl1.jpg", 3, true}, {"/plans/Houseboat.pl1.jpg", 3, true},
        // "housing.pl1" does not start with "house": only a title that starts
        // with the document's title belongs.
        {"/plans/Housing.pl1.jpg", 3, false},
        {"/plans/house.PL1.jpg", 3, true}, {"/plans/House.JPG", 3, false},    {"/plans/House.pl1.jpg", 1, false},
        {"/plans/Garden.pl1.jpg", 3, false}, {"/plans/MyHouse.pl1.jpg", 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCompanionThumbnail(c.candidate, "/plans/House.plan", c.kind), c.belongs) << c.candidate;
    }
}

TEST(FileKind, OldPerFloorNamesAreTheSameDocument)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Folder and title must agree apart from case, and both extensions must be plan extensions. So
    // "House.pB3" matches "House.pl1", but a .layout or .jpg beside the plan does not.
    const Case cases[] = {
        {"C:\\Plans\\House.pl1", "c:\\plans\\house.PLAN", true},
        {"/plans/House.pl1", "/plans/house.PLAN", true},
        {"/plans/House.pB3", "/plans/House.pl1", true},
        {"/plans/House.pl1", "/plans/House.layout", false},
        {"/plans/House.pl1", "/other/House.plan", false},
        {"/plans/House.jpg", "/plans/House.plan", false},
        {"/plans/House.plan", "/plans/HOUSE.PLAN", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSameDocumentFile(fileString(c.a), fileString(c.b)), c.same) << c.a << " / " << c.b;
    }
}

TEST(FileKind, SavedNamesGetThePlanExtensionWhenTheUserAgrees)
{
    struct Case {
        const char* path;
        int answer; // the button pressed in the message box; 0: no question expected
        // 0 means the name was kept without a question, 1 that it was changed, and 3 that the user
        // cancelled and the path stays as it was.
        int result;
        const char* after;
    };
    // A foreign extension is replaced and a missing one is added: "Garden.txt" and "Garden" both
    // become "Garden.plan".
    const Case cases[] = {
        {"/plans/Garden.Plan", 0, 0, "/plans/Garden.Plan"},
        {"/plans/Garden.LAYOUT", 0, 0, "/plans/Garden.LAYOUT"},
        {"/plans/Garden.txt", host::kIdOk, 1, "/plans/Garden.plan"},
        {"/plans/Garden", host::kIdOk, 1, "/plans/Garden.plan"},
        {"/plans/Garden.txt", host::kIdCancel, 3, "/plans/Garden.txt"},
    };
    for (const Case& c : cases) {
        // Sends the question to a message box, where the BoxAnswer below can catch it. Both are
        // made anew for each case, so the texts start empty.
        MessageModeGuard mode(kModeMessageBox);
        BoxAnswer box(c.answer);
        // checkPlanExtension changes the path in place, so each case needs its own.
        fileString path(c.path);
        EXPECT_EQ(checkPlanExtension(path), c.result) << c.path;
        EXPECT_EQ(path.str(), c.after) << c.path;
        EXPECT_EQ(box.texts.size(), c.answer == 0 ? 0u : 1u) << c.path;
        if (!box.texts.empty()) {
            EXPECT_NE(box.texts[0].find("\".plan\""), std::string::npos) << box.texts[0];
        }
    }
}
