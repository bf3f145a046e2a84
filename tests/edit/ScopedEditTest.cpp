// Scoped edits: which objects each scope hands the callback, in what order,
// what it redraws, and when it asks whether to change the picked object
// alone.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/PainterSettings.h"
#include "edit/ScopedEdit.h"
#include "error/MessagingTestSupport.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"

namespace {

// A plan object with members, sub-objects, a part object, a room of its own
// and a topmost owner, that counts its redraws.
class Piece : public lobject {
public:
    explicit Piece(std::string name) : mName(std::move(name)) {}

    void collectMembers(std::vector<lobject*>& out) override { out.insert(out.end(), members.begin(), members.end()); }
    const std::vector<lobject*>* getSubObjects() const override { return &subObjects; }
    int32_t collectSubObjects(std::vector<lobject*>& out) const override
    {
        for (lobject* sub : subObjects) {
            if (sub != nullptr) {
                out.push_back(sub);
            }
        }
        return static_cast<int32_t>(out.size());
    }
    lobject* getRootOwner() override { return root != nullptr ? root : this; }
    lobject* getPartObject(int32_t index) override { return index == partIndex ? part : nullptr; }
    int32_t findRoom(basePlan*) const override { return roomNumber; }
    void update() override { ++redraws; }
    const std::string& name() const { return mName; }

    std::vector<lobject*> members;
    std::vector<lobject*> subObjects;
    lobject* root = nullptr;
    lobject* part = nullptr;
    int32_t partIndex = -1;
    int32_t roomNumber = -1;
    int redraws = 0;

private:
    std::string mName;
};

// The scope command in force for the test's lifetime.
struct ScopeCommand {
    explicit ScopeCommand(int32_t command) : mKept(getCurrentScopeCommand()) { setCurrentScopeCommand(command); }
    ~ScopeCommand() { setCurrentScopeCommand(mKept); }
    int32_t mKept;
};

constexpr int32_t kComponent = 321;
constexpr int32_t kObject = 23441;
constexpr int32_t kRoom = 23442;
constexpr int32_t kFloor = 23443;
constexpr int32_t kWholePlan = 23444;

// A document with floors 1 and 2 (floor 0 without a plan). On floor 1 lies
// the picked object in room 3 with three members: one in room 3, one in
// room 4 and a moulding listed among its sub-objects, which lies in no
// room; beside it an object of room 4. Floor 2 holds one object.
struct ScopeWorld {
    Document document;
    plan* floorOne = nullptr;
    plan* floorTwo = nullptr;
    Piece* picked = nullptr;
    Piece* sameRoom = nullptr;
    Piece* otherRoom = nullptr;
    moldingObject* moulding = nullptr;
    Piece* neighbour = nullptr;
    Piece* upstairs = nullptr;
    Piece owner{"owner"};
    Face face{3};
    std::vector<std::string> seen;

    ScopeWorld()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        floorOne = document.getFloorPlan(1);
        floorTwo = document.getFloorPlan(2);
        picked = add(*floorOne, "picked", 3);
        sameRoom = new Piece("same room");
        sameRoom->roomNumber = 3;
        otherRoom = new Piece("other room");
        otherRoom->roomNumber = 4;
        moulding = new moldingObject();
        picked->members = {sameRoom, otherRoom};
        picked->subObjects = {moulding};
        picked->root = &owner;
        neighbour = add(*floorOne, "neighbour", 4);
        upstairs = add(*floorTwo, "upstairs", 3);
        face.mMaterialPart = -1;
    }
    ~ScopeWorld()
    {
        delete sameRoom;
        delete otherRoom;
        delete moulding;
    }
    Piece* add(plan& floorPlan, const std::string& name, int32_t roomNumber)
    {
        auto* made = new Piece(name);
        made->roomNumber = roomNumber;
        floorPlan.getAnnotationList().push_back(made);
        return made;
    }
    std::string nameOf(const lobject& object) const
    {
        const auto* piece = dynamic_cast<const Piece*>(&object);
        return piece != nullptr ? piece->name() : &object == moulding ? std::string("moulding") : std::string("?");
    }
    // Runs the current scope aimed at the picked object with a callback that
    // records what it meets and changes only the named object.
    void run(plan* scopePlan, int32_t roomNumber, const std::string& changing = {})
    {
        ScopedEdit& scope = resetCurrentScopedEdit(&document);
        scope.setTarget(picked, &face);
        scope.setPlan(scopePlan);
        scope.setRoom(roomNumber);
        scope.run([this, changing](lobject& object) {
            seen.push_back(nameOf(object));
            return nameOf(object) == changing;
        });
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(ScopedEdits, EachScopeHandsTheCallbackItsOwnObjectsMembersFirst)
{
    struct Case {
        int32_t command;
        bool withPlan;
        int32_t room;
        Names seen;
    };
    const Names pickedWithMembers{"same room", "other room", "moulding", "picked"};
    const std::vector<Case> cases{
        {kComponent, true, 3, {"picked"}},
        {kObject, true, 3, pickedWithMembers},
        // The member of room 4 and the object of room 4 are left out; the
        // moulding counts with the room of the object it runs along.
        {kRoom, true, 3, {"same room", "moulding", "picked"}},
        {kFloor, true, 3, {"same room", "other room", "moulding", "picked", "neighbour"}},
        {kWholePlan, true, 3,
         {"same room", "other room", "moulding", "picked", "neighbour", "upstairs"}},
        // The plan scope never needs the picked object's floor.
        {kWholePlan, false, -1,
         {"same room", "other room", "moulding", "picked", "neighbour", "upstairs"}},
    };
    for (const Case& c : cases) {
        ScopeWorld world;
        ScopeCommand command(c.command);
        ScriptedAnswers answers;
        MessageModeGuard asking(kModeDialog);
        world.run(c.withPlan ? world.floorOne : nullptr, c.room);
        EXPECT_EQ(world.seen, c.seen) << "scope " << c.command;
        EXPECT_TRUE(answers.dialogs.empty()) << "scope " << c.command;
    }
}

TEST(ScopedEdits, TheComponentScopeChangesTheFacesPartAndRedrawsItsTopmostOwner)
{
    ScopeWorld world;
    ScopeCommand command(kComponent);
    Piece part("part");
    part.root = &world.owner;
    world.picked->part = &part;
    world.picked->partIndex = 2;
    world.face.mMaterialPart = 2;
    world.run(world.floorOne, 3, "part");
    EXPECT_EQ(world.seen, Names{"part"});
    EXPECT_EQ(world.owner.redraws, 1);

    // A part index of none changes the picked object, never its members.
    world.seen.clear();
    world.face.mMaterialPart = -1;
    world.run(world.floorOne, 3, "nothing");
    EXPECT_EQ(world.seen, Names{"picked"});
    EXPECT_EQ(world.owner.redraws, 1) << "nothing changed: nothing redrawn";
}

TEST(ScopedEdits, AMemberChangedCountsForItsObjectWhoseTopmostOwnerIsRedrawn)
{
    ScopeWorld world;
    ScopeCommand command(kObject);
    world.run(world.floorOne, 3, "other room");
    EXPECT_EQ(world.owner.redraws, 1);
    EXPECT_EQ(world.picked->redraws, 0) << "the topmost owner stands for the object";

    ScopeWorld unchanged;
    ScopeCommand again(kObject);
    unchanged.run(unchanged.floorOne, 3, "nothing");
    EXPECT_EQ(unchanged.owner.redraws, 0);

    // Without a plan nothing is redrawn, whatever changed.
    ScopeWorld planless;
    ScopeCommand once(kObject);
    planless.run(nullptr, 3, "picked");
    EXPECT_EQ(planless.owner.redraws, 0);
}

TEST(ScopedEdits, AScopeWithoutRoomOrFloorAsksWhetherToChangeThePickedObjectAlone)
{
    struct Case {
        int32_t command;
        bool withPlan;
        int32_t room;
        const char* subject;
    };
    for (const Case& c : {Case{kRoom, true, -1, "room"}, Case{kFloor, false, 3, "floor"}}) {
        for (const int answer : {kAnswerYes, kAnswerNo}) {
            ScopeWorld world;
            ScopeCommand command(c.command);
            ScriptedAnswers answers;
            answers.dialogAnswer = answer;
            MessageModeGuard asking(kModeDialog);
            world.run(c.withPlan ? world.floorOne : nullptr, c.room);
            ASSERT_EQ(answers.dialogs.size(), 1u) << c.subject;
            EXPECT_EQ(answers.dialogs[0].code, 272032177);
            EXPECT_NE(answers.dialogs[0].text.find(std::string("The ") + c.subject + " of this object"),
                      std::string::npos)
                << answers.dialogs[0].text;
            const Names expected = answer == kAnswerYes ? Names{"same room", "other room", "moulding", "picked"} : Names{};
            EXPECT_EQ(world.seen, expected) << c.subject << " answered " << answer;
        }
    }
}

TEST(ScopedEdits, AScopeWithoutAPickedObjectDoesNothingAndAnUnknownCommandMeansTheComponent)
{
    for (const int32_t scopeCommand : {kComponent, kObject, kRoom, kFloor, kWholePlan}) {
        ScopeWorld world;
        ScopeCommand command(scopeCommand);
        ScriptedAnswers answers;
        MessageModeGuard asking(kModeDialog);
        ScopedEdit& scope = resetCurrentScopedEdit(&world.document);
        scope.setPlan(world.floorOne);
        scope.setRoom(-1);
        scope.run([&world](lobject& object) {
            world.seen.push_back(world.nameOf(object));
            return true;
        });
        EXPECT_TRUE(world.seen.empty()) << scopeCommand;
        EXPECT_TRUE(answers.dialogs.empty()) << scopeCommand;
    }
    ScopeCommand unknown(4711);
    EXPECT_NE(dynamic_cast<LayerScopedEdit*>(&getCurrentScopedEdit()), nullptr);
    ScopeCommand floorMode(kFloor);
    EXPECT_NE(dynamic_cast<FloorScopedEdit*>(&getCurrentScopedEdit()), nullptr);
}
