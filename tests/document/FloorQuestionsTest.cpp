// The floor commands put their questions through the interface the windows
// install: a test installs its own answers, or none, and the commands follow
// them without a dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "images/pictframe.h"
#include "rooms/roomParam.h"
#include "shell/UserQuestions.h"

namespace {

// Each case writes the last two fields before it runs a command, and the functions below read them
// as the user's reply. The lists and the counter only grow, so their sizes tell how many questions
// a case has put so far.
struct FloorAsked {
    std::vector<std::vector<int32_t>> floorKinds; // new floor, reference floor, insert
    std::vector<std::string> warnings;
    int foundations = 0;
    int32_t floorAnswer = 0;
    bool moveRoof = false;
};

// The answer functions get nothing that leads to the fixture, so they reach the running case's
// record through this pointer. They use it unchecked: it is set only while a FloorQuestions
// fixture lives.
FloorAsked* gFloorAsked = nullptr;

int32_t answerFloorKindQuestion(TovelView*, int32_t newFloor, int32_t referenceFloor, bool& moveRoof, bool insert)
{
    // The flag is stored as a number so that one vector compare covers the whole question, as in
    // {2, 1, 0}.
    gFloorAsked->floorKinds.push_back({newFloor, referenceFloor, insert ? 1 : 0});
    moveRoof = gFloorAsked->moveRoof;
    return gFloorAsked->floorAnswer;
}

void noteFloorWarning(const std::string& text, const char* caption)
{
    // Text and caption share one string, split by a bar, so one compare checks both. A null
    // caption becomes empty text, because appending a null pointer to a string is undefined.
    gFloorAsked->warnings.push_back(text + "|" + (caption != nullptr ? caption : ""));
}

bool refuseFoundationSettings(TovelView*, foundation*, int32_t)
{
    ++gFloorAsked->foundations;
    return false;
}

// Installs the hooks for one case and puts the program's back.
class FloorQuestionScope {
public:
    // The setter returns the hooks it replaces, and the destructor installs those again. Nested
    // scopes therefore have to end in reverse order, as locals do.
    explicit FloorQuestionScope(const UserQuestionHooks& hooks) : mPrevious(setUserQuestionHooks(hooks)) {}
    ~FloorQuestionScope() { setUserQuestionHooks(mPrevious); }
    // A copy would put the previous hooks back a second time, perhaps while another scope is still
    // in force.
    FloorQuestionScope(const FloorQuestionScope&) = delete;
    FloorQuestionScope& operator=(const FloorQuestionScope&) = delete;

private:
    UserQuestionHooks mPrevious;
};

struct FloorQuestions : ::testing::Test {
    FloorQuestions()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.getFloorPlan(1)->getRoomParam()->setCeilingHeight(1536);
        gFloorAsked = &asked;
    }
    // A scope is a local of the test body, so its hooks are gone before this runs. The body also
    // runs before the members are destroyed, so the pointer never outlasts the record.
    ~FloorQuestions() override { gFloorAsked = nullptr; }
    static UserQuestionHooks recording()
    {
        UserQuestionHooks hooks;
        hooks.askNewFloorKind = &answerFloorKindQuestion;
        hooks.showWarning = &noteFloorWarning;
        hooks.editFoundation = &refuseFoundationSettings;
        return hooks;
    }
    Document document;
    FloorAsked asked;
};

TEST_F(FloorQuestions, TheInstalledAnswerDecidesHowTheNewFloorIsMade)
{
    FloorQuestionScope scope(recording());
    asked.floorAnswer = 0;
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    // The count is 2 with floor 1 alone in place: slot 0, where the foundation goes, counts while
    // it is empty.
    EXPECT_EQ(document.getFloorCount(), 2) << "a cancelled question adds no floor";
    ASSERT_EQ(asked.floorKinds.size(), 1u);
    EXPECT_EQ(asked.floorKinds[0], (std::vector<int32_t>{2, 1, 0}));

    asked.floorAnswer = kNewFloorBlank;
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    EXPECT_GT(document.getFloorCount(), 2);
    EXPECT_NE(document.getFloorPlan(2), nullptr);
    // The call is the same as the first one, and it asks again: the earlier cancel is not
    // remembered.
    EXPECT_EQ(asked.floorKinds.size(), 2u);
}

// A floor put under the attic is a new top floor: the question is not
// the one for a floor inserted between storeys. Under a real floor it is.
TEST_F(FloorQuestions, AFloorUnderTheAtticIsAskedForAsANewTopFloor)
{
    FloorQuestionScope scope(recording());
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    document.getFloorPlan(2)->setAtticFloor(true);
    asked.floorAnswer = kNewFloorBlank;
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    ASSERT_EQ(asked.floorKinds.size(), 1u);
    EXPECT_EQ(asked.floorKinds[0], (std::vector<int32_t>{2, 1, 0}));
    ASSERT_NE(document.getFloorPlan(3), nullptr);
    EXPECT_TRUE(document.getFloorPlan(3)->isAtticFloor()) << "the attic stays on top";

    // Slot 2 now holds the floor just made and the attic is in slot 3. The floor numbers asked
    // about are the same as before, so only the insert flag tells the two questions apart.
    document.insertFloor(nullptr, 0, false, 2);
    ASSERT_EQ(asked.floorKinds.size(), 2u);
    EXPECT_EQ(asked.floorKinds[1], (std::vector<int32_t>{2, 1, 1})) << "a floor put under floor 2 is inserted";
}

// A new floor made from the one below that takes the roof up takes that
// floor's CAD objects with it; the sheet boundary of the floor below stays.
TEST_F(FloorQuestions, ANewFloorTakingTheRoofLeavesTheSheetBoundaryBelow)
{
    FloorQuestionScope scope(recording());
    picture& lower = document.getFloorPlan(1)->getPicture();
    const pictframe* boundary = lower.ensureSheetFrame();
    ASSERT_NE(boundary, nullptr);
    // The address serves as the line's identity: the checks look for this very object in both
    // lists, so a copy on the new floor would not pass.
    auto* line = new Line(pvector(Location2(0, 0), Location2(100, 0)));
    lower.addObject(line, -1, 1);
    asked.floorAnswer = kNewFloorFromBelow;
    asked.moveRoof = true;
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    ASSERT_NE(document.getFloorPlan(2), nullptr);
    const picture& upper = document.getFloorPlan(2)->getPicture();
    EXPECT_GE(upper.getObjectList().indexOf(line), 0) << "the drawing went up";
    EXPECT_LT(lower.getObjectList().indexOf(line), 0);
    EXPECT_EQ(lower.findSheetFrame(), boundary) << "the floor below keeps its boundary";
    // This also holds when the new floor has no frame, since a null result differs from the
    // boundary checked above.
    EXPECT_NE(upper.findSheetFrame(), boundary);
    int frames = 0;
    for (int32_t i = 0; i < upper.getObjectList().size(); ++i) {
        const lobject* object = upper.getObjectList().getAt(i);
        frames += object != nullptr && picture::isSheetFrame(*object) ? 1 : 0;
    }
    EXPECT_LE(frames, 1) << "the new floor holds at most a frame of its own";
}

TEST_F(FloorQuestions, TheFoundationAsksItsSettingsAndWarnsWhenOneStands)
{
    FloorQuestionScope scope(recording());
    document.buildFoundation(nullptr);
    EXPECT_EQ(asked.foundations, 1);
    EXPECT_EQ(document.getFloorPlan(0), nullptr) << "refused settings build nothing";
    EXPECT_TRUE(asked.warnings.empty());

    // The refused build left slot 0 empty, so a plan is put there by hand to stand for the
    // existing foundation.
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.buildFoundation(nullptr);
    // The count stays at 1 because the command warns and stops before it asks for settings.
    EXPECT_EQ(asked.foundations, 1);
    EXPECT_EQ(asked.warnings, (std::vector<std::string>{"Foundation already exists.|Build Foundation"}));
}

TEST_F(FloorQuestions, WithoutAnyInstalledTheCommandsAskNothingAndChangeNothing)
{
    // An empty set of hooks replaces whatever was installed, so the commands must treat a missing
    // question like a cancelled one.
    FloorQuestionScope scope(UserQuestionHooks{});
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    EXPECT_EQ(document.getFloorCount(), 2);
    document.buildFoundation(nullptr);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    EXPECT_EQ(askStringMessage(5), 0);
    EXPECT_TRUE(asked.floorKinds.empty());
    EXPECT_EQ(asked.foundations, 0);
}

} // namespace
