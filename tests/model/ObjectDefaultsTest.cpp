// What a plan object does when its class leaves an operation to the base:
// moving between floors, hit tests, axis handles, materials, schedule
// columns, previews, copies, dialogs and the delete confirmation.
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/TovelView.h"
#include "cad/cadDetail.h"
#include "foundation/transform3.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "edit/AxisHandles.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessageDialog.h"
#include "error/MessageKind.h"
#include "error/MessageRecord.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/transform.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans.h"
#include "materials/matDesc.h"
#include "materials/matRecord.h"
#include "common/GroupOwner.h"
#include "model/Object3DBounds.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "symbols/SymbolStore.h"
#include "symbols/baseSymbol.h"
#include "text/ScheduleRef.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "view3d/viewScene.h"

using testing_support::ReportWatch;

namespace {

// Exercises the behaviour lobject supplies when a subclass overrides little. PlacedObject answers
// the virtual calls from plain public fields and records the calls it receives, so a test sets
// fields, calls a base method and then reads the fields back. The Floors fixture adds a document
// with three floors, one layer and a view for the operations that need a plan. Objects made by
// placeOn belong to their floor, while objects on the stack must stay off the floors' lists.
// Messages and dialogs are caught by watches and hooks that last only for their scope, and these
// have to be in place before the call under test.
constexpr int kCannotPlaceOnFloor = 272001013;

// A plan object with just enough state to show what the defaults do with it.
class PlacedObject : public lobject {
public:
    PlacedObject() = default;
    // Copies what describes the object but not its ties: mPlan, owner, the recorded calls and the
    // destroyed pointer start fresh. A clone that reports a plan has therefore been joined to it
    // after copying, and deleting a clone does not set the original's flag.
    PlacedObject(const PlacedObject& other)
        : lobject(other), box(other.box), position(other.position), layer(other.layer), kind(other.kind),
          materials(other.materials), partNames(other.partNames)
    {
    }
    ~PlacedObject() override
    {
        // The flag lives outside the object, because nothing inside it may be read once it has
        // been deleted. It stays null for objects whose end is of no interest.
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    // Placement.
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override { mPlan = plan; }
    basePlan* getBasePlanPtr() const override { return mPlan; }
    void detach() override
    {
        // Without a plan there is nothing to leave, so calling this twice, or on an object that
        // was never placed, does nothing. The pointer is cleared last because the removal is made
        // through it.
        if (mPlan != nullptr) {
            mPlan->removeObject(this);
        }
        mPlan = nullptr;
    }
    lobject* getOwner() const override { return owner; }
    bool isWallHosted() const override { return hosted; }
    // Compares plan pointers and ignores the point, so a test chooses the one accepting plan
    // through fitsIn. With fitsIn left null no real floor accepts the object.
    bool fitsInHost(basePlan* plan, const Location2&) const override { return plan == fitsIn; }
    void setHost(lobject* host) override { owner = host; }

    // Geometry.
    void addToBounds(TovelView*, BoundingBox& out) const override { out.extendBox(box); }
    Location2 getPosition() const override { return position; }
    // Only the plan position shifts; the z part has nowhere to go and the box stays where it was.
    // A test that moves an object must therefore check getPosition and not its bounds.
    void move(const Location3& offset) override
    {
        position.x += offset.x;
        position.y += offset.y;
    }
    int16_t which() const override { return kind; }
    bool isBuildingObject() const override { return building; }
    lobject* clone() const override { return new PlacedObject(*this); }

    // Layers.
    void getLayerId(LayerID& id) const override { id = layer; }
    void setLayerId(LayerID id) override { layer = id; }

    // Updates and faces.
    int32_t update(int32_t flags) override
    {
        // The flags are noted first and then passed on, so the base's own update still runs and
        // its effects on faces, dependents and the label can be checked as well.
        updateFlags.push_back(flags);
        return lobject::update(flags);
    }
    void setFacesValid(bool valid) override
    {
        // Kept here as well as passed to the base, so tests can see the last value that was set.
        facesValid = valid;
        lobject::setFacesValid(valid);
    }
    void collectDependents(std::vector<lobject*>& out) const override
    {
        out.insert(out.end(), dependents.begin(), dependents.end());
    }
    bool hasLabelRecord() const override { return withLabel; }
    ScheduleRef& getLabelRecord() override { return label; }
    void drawObject(drawingContext& context) override
    {
        // Sampled during the drawing itself, since drawPreview puts the layer back before it
        // returns and the state could not be seen afterwards.
        layerShownWhileDrawn = context.isLayerDisplayed(layer);
        ++drawn;
    }

    // Materials.
    int32_t numMaterialParts() const override { return static_cast<int32_t>(materials.size()); }
    // A part outside the list throws from at(); a negative part turns into a huge index and throws
    // too. A default that runs past numMaterialParts thus fails loudly.
    int16_t getMaterialNumber(int32_t part) const override { return materials.at(size_t(part)); }
    void setMaterialNumber(int32_t part, int16_t material) override { materials.at(size_t(part)) = material; }
    std::string getMaterialPartName(int32_t part) const override
    {
        // Names may be fewer than materials, and a part without one reads as empty. The setter
        // below is stricter and throws for such a part, so a test in which names are copied must
        // give partNames its full length.
        return size_t(part) < partNames.size() ? partNames[size_t(part)] : std::string();
    }
    void setMaterialPartName(int32_t part, const std::string& name) override { partNames.at(size_t(part)) = name; }
    int32_t numMaterialChildren() const override { return static_cast<int32_t>(children.size()); }
    lobject* getMaterialChild(int32_t index) override { return children.at(size_t(index)); }
    const lobject* getMaterialChild(int32_t index) const override { return children.at(size_t(index)); }
    void addMaterialListItems(std::vector<std::string>& items) const override
    {
        // Appends to the caller's list, as collectDependents does, and leaves what is already
        // there.
        items.insert(items.end(), listItems.begin(), listItems.end());
    }
    void collectMaterialIds(std::set<int16_t>& ids) const override { ids.insert(materialIds.begin(), materialIds.end()); }

    // Texts.
    std::string getLabel() const override { return labelText; }
    std::string getMaterialListValue(int32_t valueKind) const override
    {
        // Each value kind has its own text so that a column shows which kind it asked for. Kinds
        // other than 5, 16 and 17 all read "v18".
        return valueKind == 5 ? "Oak door" : valueKind == 16 ? "v16" : valueKind == 17 ? "v17" : "v18";
    }
    bool findMaterialListRecord(const std::string& name, matRecord& record) const override
    {
        // Knows a single record name. For other names the caller's record is left untouched and
        // the answer is false.
        if (name != "Finish") {
            return false;
        }
        record.setDescription("Stained");
        return true;
    }

    // Sizes.
    void setSizeIndex(int16_t index) override { sizeIndices.push_back(index); }
    void setSecondSizeIndex(int16_t index) override { secondSizeIndices.push_back(index); }

    // The leading :: is needed because inside this class the plain name transform means this
    // method and hides the type. The matrix is only recorded, so position and box do not change.
    void transform(const ::transform& matrix) override { transforms.push_back(matrix); }

    // Symbols.
    int32_t numSymbols() const override { return static_cast<int32_t>(symbols.size()); }
    baseSymbol* getSymbol(int32_t index) const override { return symbols.at(size_t(index)); }

    // Plain pointer without ownership. Some tests set it directly to give an object a plan without
    // listing it there, which a stack object needs because a floor deletes what it holds.
    basePlan* mPlan = nullptr;
    lobject* owner = nullptr;
    basePlan* fitsIn = nullptr;
    bool hosted = false;
    bool building = true;
    // Starts empty, so an object has no extent until a test gives it one. The tests with z values
    // replace it by a BoundingBox() first.
    BoundingBox box{1};
    Location2 position{0.0, 0.0};
    // The same id as the layer the Floors fixture adds, so an object placed there has a real layer
    // to ask about display and materials.
    LayerID layer{500};
    int16_t kind = 77;
    std::vector<int32_t> updateFlags;
    bool facesValid = true;
    std::vector<lobject*> dependents;
    bool withLabel = false;
    ScheduleRef label;
    bool layerShownWhileDrawn = false;
    int drawn = 0;
    std::vector<int16_t> materials;
    std::vector<std::string> partNames;
    std::vector<lobject*> children;
    std::vector<std::string> listItems;
    std::set<int16_t> materialIds;
    std::string labelText;
    std::vector<int16_t> sizeIndices;
    std::vector<int16_t> secondSizeIndices;
    std::vector<baseSymbol*> symbols;
    std::vector<::transform> transforms;
    bool* destroyed = nullptr;
};

// Exact comparison is meant: the values used, such as 1.5 and 103, have exact binary forms, so no
// tolerance is needed.
bool samePoint(const Location3& a, const Location3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool samePoints(const std::vector<Location3>& a, const std::vector<Location3>& b)
{
    // The sizes are compared first so that the loop can index both lists. Order counts too: the
    // same corners in another sequence are unequal.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!samePoint(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

BoundingBox box2D(double x0, double y0, double x1, double y1)
{
    // Grown from an empty box, so the result spans just the two given corners.
    BoundingBox box(1);
    box.extendXY(Location2(x0, y0));
    box.extendXY(Location2(x1, y1));
    return box;
}

// A document with floors 0 to 2, plan defaults and a layer group of its own.
class Floors : public ::testing::Test {
protected:
    Floors()
    {
        document.setPlanHolder(&layers);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int i = 0; i < 3; ++i) {
            // Indices 0, 1 and 2 exist afterwards, which is why the tests use 3, -1 and 40 for
            // floors that are missing.
            document.setFloorPlan(i, std::make_unique<plan>(&document));
        }
        // New layers start hidden and out of the materials list.
        const std::shared_ptr<layerSpec> fixtures = layers.getLayerSet()->addLayer(LayerID(500), "Fixtures", 1);
        // Both switches are turned on so that an object on this layer counts as shown and listed
        // from the start, and a test only has to turn off the one it is about.
        fixtures->setDisplayed(true);
        fixtures->setMaterials(true);
        view.setDocument(&document);
        // The view starts on the middle floor; tests that copy into another plan redirect it
        // first.
        view.setBasePlanPtr(floor(1));
    }

    plan* floor(int i) { return document.getFloorPlan(i); }

    // An object placed on a floor; the floor owns it.
    PlacedObject* placeOn(int i)
    {
        auto* object = new PlacedObject;
        floor(i)->addObject(object);
        return object;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // view goes before the document it points to, and the document before the layer group it was
    // given as its plan holder.
    testing_support::GroupOwner layers;
    Document document;
    TovelView view;
};

// --- Moving to another floor --------------------------------------------------------

TEST_F(Floors, MovingToAFloorTheDocumentLacksAnswersFalseAndLeavesTheObject)
{
    PlacedObject* object = placeOn(1);
    // One past the last floor, a negative number and one far outside. After each refusal the
    // object must still point to its floor and be listed there, so the next round starts from the
    // same state.
    for (const int16_t missing : {int16_t(3), int16_t(-1), int16_t(40)}) {
        EXPECT_FALSE(object->moveToFloor(missing)) << missing;
        EXPECT_EQ(object->getBasePlanPtr(), floor(1));
        EXPECT_TRUE(floor(1)->holdsObject(object));
    }
    // The list still has one entry, so the refused moves neither dropped the object nor listed it
    // again.
    EXPECT_EQ(floor(1)->getAnnotationList().size(), 1u);
}

TEST_F(Floors, AnObjectOutsideAFloorPlanDoesNotMove)
{
    // Lives on the stack, so a floor that took it in would later delete memory it must not delete.
    // The refusal has to come before any insertion.
    PlacedObject loose;
    EXPECT_FALSE(loose.moveToFloor(2));
    EXPECT_EQ(loose.getBasePlanPtr(), nullptr);
    EXPECT_FALSE(floor(2)->holdsObject(&loose));
}

TEST_F(Floors, AnObjectWithoutOwnerIsInsertedIntoTheTargetFloor)
{
    PlacedObject* object = placeOn(1);
    // Marked valid beforehand so that the false answer at the end can only come from the move:
    // inserting an object must invalidate the bounds of the floor that receives it.
    floor(2)->setBoundsValid();
    EXPECT_TRUE(object->moveToFloor(2));
    EXPECT_EQ(object->getBasePlanPtr(), floor(2));
    EXPECT_TRUE(floor(2)->holdsObject(object));
    EXPECT_FALSE(floor(1)->holdsObject(object));
    EXPECT_FALSE(floor(2)->areBoundsValid());
}

TEST_F(Floors, AnObjectWhoseDetachKeepsItListedStillLeavesTheSourceFloor)
{
    // An object that does not know the plan's lists must not end up owned by
    // two floors.
    class Unlisting : public PlacedObject {
    public:
        // Does nothing, so neither the floor's entry nor mPlan is cleared by the object itself.
        // The move has to take it off the source list by its own means.
        void detach() override {}
    };
    auto* object = new Unlisting;
    floor(1)->addObject(object);
    EXPECT_TRUE(object->moveToFloor(0));
    EXPECT_FALSE(floor(1)->holdsObject(object));
    EXPECT_TRUE(floor(0)->holdsObject(object));
}

TEST_F(Floors, AHostedObjectThatFindsNoHostGoesBackWithAMessage)
{
    // Created before the move so that only messages raised from here on are counted.
    ReportWatch watch;
    PlacedObject* object = placeOn(1);
    object->hosted = true;
    // Only floor 1 accepts the object. Floor 2 refuses it after the move has begun, which forces
    // the way back to where it came from.
    object->fitsIn = floor(1);
    EXPECT_FALSE(object->moveToFloor(2));
    EXPECT_EQ(object->getBasePlanPtr(), floor(1));
    EXPECT_TRUE(floor(1)->holdsObject(object));
    EXPECT_FALSE(floor(2)->holdsObject(object));
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].code, kCannotPlaceOnFloor);
    EXPECT_EQ(added[0].kind, kInformation);
    // PlacedObject supplies no type name of its own, so the general wording appears in the
    // message.
    EXPECT_NE(added[0].text.find("Unknown object"), std::string::npos) << added[0].text;
    // The ordinal is the floor's index itself: index 2 reads as 2nd, with no one added.
    EXPECT_NE(added[0].text.find("on the 2nd Floor"), std::string::npos) << added[0].text;
}

TEST_F(Floors, AHostedObjectThatFitsMovesAndItsOwnerIsUpdated)
{
    PlacedObject host;
    PlacedObject* object = placeOn(1);
    object->hosted = true;
    object->owner = &host;
    object->fitsIn = floor(0);
    EXPECT_TRUE(object->moveToFloor(0));
    EXPECT_TRUE(floor(0)->holdsObject(object));
    EXPECT_FALSE(floor(1)->holdsObject(object));
    // Braces make a list holding one element of value 0, not an empty list: the host was updated
    // exactly once, with no flags set.
    EXPECT_EQ(host.updateFlags, std::vector<int32_t>{0});
}

// --- Hit tests --------------------------------------------------------------------

struct HitCase {
    const char* name;
    BoundingBox pick;
    int16_t kind;
    bool hit;
};

TEST(ObjectHitTest, KindsTestOverlapEnclosureAndPosition)
{
    PlacedObject object;
    object.box = box2D(0.0, 0.0, 10.0, 10.0);
    // Inside the box but away from its middle, so a pick can overlap the box and still miss the
    // position. The pick from (5,5) to (20,20) does that and must fail for kind 2 while it would
    // pass for kind 0.
    object.position = Location2(2.0, 2.0);
    TovelView view;
    // Kind 1 wants the whole box inside the pick, kind 2 wants the position inside, and kinds 0
    // and 7 accept an overlap. Edges count as inside: a pick starting at x = 10 touches a box
    // ending at 10 and hits, and an exact fit encloses. A pick that stops at y = 9.999 leaves out
    // 0.001 and does not enclose.
    const HitCase cases[] = {
        {"two corners covered, enclosure", box2D(-1.0, -1.0, 11.0, 5.0), 1, false},
        {"two corners covered, overlap", box2D(-1.0, -1.0, 11.0, 5.0), 0, true},
        {"all corners, exactly", box2D(0.0, 0.0, 10.0, 10.0), 1, true},
        {"just short of the far corner", box2D(0.0, 0.0, 10.0, 9.999), 1, false},
        {"apart", box2D(11.0, 0.0, 20.0, 10.0), 0, false},
        {"touching", box2D(10.0, 0.0, 20.0, 10.0), 0, true},
        {"other kinds overlap", box2D(9.0, 9.0, 20.0, 20.0), 7, true},
        {"position inside", box2D(1.0, 1.0, 3.0, 3.0), 2, true},
        {"box hit, position not", box2D(5.0, 5.0, 20.0, 20.0), 2, false},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(object.hitTest(view, c.pick, c.kind), c.hit) << c.name;
    }
}

TEST(ObjectHitTest, AnObjectWithoutBoundsIsNeverHitByItsBox)
{
    PlacedObject object;
    object.box = BoundingBox(1);
    TovelView view;
    // The pick is huge on purpose. An empty box must fail the enclosure test as well, although
    // nothing of it lies outside the pick.
    EXPECT_FALSE(object.hitTest(view, box2D(-1e9, -1e9, 1e9, 1e9), 0));
    EXPECT_FALSE(object.hitTest(view, box2D(-1e9, -1e9, 1e9, 1e9), 1));
}

// --- Axis handles -----------------------------------------------------------------

struct AxisCase {
    Location3 direction;
    int16_t handle;
};

TEST(ObjectAxisHandle, TheViewDirectionPicksTheAxis)
{
    PlacedObject object;
    TovelView view;
    // In the first row x and y tie at 0.6 and X is chosen. With the same tie at 0.5 and z risen to
    // 0.707 there is no handle, and neither is there when looking straight down. The last row is
    // the first one scaled by ten and must give the same answer.
    const AxisCase cases[] = {
        {{0.6, 0.6, 0.53}, kAxisHandlePlusX},
        {{0.5, 0.5, 0.707}, kNoAxisHandle},
        {{-0.7, 0.1, 0.1}, kAxisHandleMinusX},
        {{0.1, 0.8, 0.0}, kAxisHandlePlusY},
        {{0.0, -0.9, 0.1}, kAxisHandleMinusY},
        {{0.0, 0.0, 1.0}, kNoAxisHandle},
        // Not normalised by the caller: the direction counts, not the length.
        {{6.0, 6.0, 5.3}, kAxisHandlePlusX},
    };
    for (const AxisCase& c : cases) {
        view.setViewDirection(Vector3::fromLocation3(c.direction));
        // A value the table never expects. It shows that the handle is written even when the
        // answer is false.
        int16_t handle = 99;
        EXPECT_EQ(object.getAxisHandle(handle, view), c.handle != kNoAxisHandle);
        EXPECT_EQ(handle, c.handle) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
}

TEST(ObjectAxisHandle, DraftingObjectsHaveNone)
{
    PlacedObject object;
    // The view below runs straight along x, so the refusal comes from this flag and not from the
    // direction.
    object.building = false;
    TovelView view;
    view.setViewDirection(Vector3::fromLocation3(Location3(1.0, 0.0, 0.0)));
    int16_t handle = 99;
    EXPECT_FALSE(object.getAxisHandle(handle, view));
    EXPECT_EQ(handle, kNoAxisHandle);
}

// --- Materials ----------------------------------------------------------------------

TEST(ObjectMaterials, CopyingKeepsPartsWhereTheOtherObjectDiffers)
{
    PlacedObject object;
    object.materials = {1, 2, 3};
    object.partNames = {"Frame", "Panel", "Glass"};
    PlacedObject other;
    other.materials = {5, lobject::kMaterialsDiffer, 7};
    // Names and numbers are treated separately. Empty names leave "Frame" and "Glass" in place,
    // while "Trim" is copied even though the number of that same part is marked as differing and
    // stays 2.
    other.partNames = {"", "Trim", ""};
    PlacedObject child;
    child.materials = {10};
    child.partNames = {""};
    PlacedObject otherChild;
    otherChild.materials = {11};
    object.children = {&child};
    // The other object has one child more than this one. Children are paired by index, so the
    // single child takes 11 and the surplus one must not be looked up here, where at() would
    // throw.
    other.children = {&otherChild, &otherChild};

    object.copyMaterialsFrom(nullptr, other);
    EXPECT_EQ(object.materials, (std::vector<int16_t>{5, 2, 7}));
    EXPECT_EQ(object.partNames, (std::vector<std::string>{"Frame", "Trim", "Glass"}));
    EXPECT_EQ(child.materials, std::vector<int16_t>{11});
}

TEST(ObjectMaterials, UnequalPartCountsAreAnInternalErrorAndChangeNothing)
{
    ReportWatch watch(true);
    PlacedObject object;
    object.materials = {1, 2};
    PlacedObject other;
    other.materials = {5, 6, 7};
    object.copyMaterialsFrom(nullptr, other);
    object.mergeMaterialsWith(nullptr, other);
    EXPECT_EQ(object.materials, (std::vector<int16_t>{1, 2}));
    // One report from the copy and one from the merge. Both compare the part counts before
    // touching a part, so the first two numbers are not overwritten either.
    EXPECT_EQ(watch.count("314004717"), 2);
}

TEST(ObjectMaterials, MergingMarksTheDifferingParts)
{
    PlacedObject object;
    object.materials = {1, 2, lobject::kMaterialsDiffer};
    PlacedObject other;
    other.materials = {1, 3, 4};
    // Part by part: 1 and 1 agree and stay, 2 and 3 differ and are marked, and the third was
    // marked already. A mark stays whatever the other side holds, so merging a whole selection one
    // by one cannot lose a difference.
    object.mergeMaterialsWith(nullptr, other);
    EXPECT_EQ(object.materials, (std::vector<int16_t>{1, lobject::kMaterialsDiffer, lobject::kMaterialsDiffer}));
}

TEST(ObjectMaterials, SettingTheNumbersNeedsOneForEveryPart)
{
    ReportWatch watch;
    PlacedObject object;
    object.materials = {1, 2, 3};
    // Two numbers for three parts. The list is refused as a whole, so the first two parts keep
    // their values instead of being half updated.
    object.setMaterialNumbers({7, 8});
    EXPECT_EQ(object.materials, (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(watch.count("sz == numMaterials"), 1);

    object.setMaterialNumbers({7, 8, 9});
    EXPECT_EQ(object.materials, (std::vector<int16_t>{7, 8, 9}));
    // The 42 shows that the numbers are appended: what the caller collected before stays in front.
    std::vector<int16_t> numbers{42};
    object.getMaterialNumbers(nullptr, numbers);
    EXPECT_EQ(numbers, (std::vector<int16_t>{42, 7, 8, 9}));
}

TEST(ObjectMaterials, SameItemsNeedEqualTextsAndEqualChildren)
{
    PlacedObject a;
    PlacedObject b;
    a.listItems = {"Door", "Casing"};
    b.listItems = {"Door", "Casing"};
    EXPECT_TRUE(a.hasSameMaterialItems(b));
    PlacedObject childA;
    PlacedObject childB;
    childA.listItems = {"Knob"};
    childB.listItems = {"Lever"};
    a.children = {&childA};
    EXPECT_FALSE(a.hasSameMaterialItems(b)) << "a child on one side only";
    b.children = {&childB};
    EXPECT_FALSE(a.hasSameMaterialItems(b));
    // The children are still two separate objects; equal text is enough to make them the same.
    childB.listItems = {"Knob"};
    EXPECT_TRUE(a.hasSameMaterialItems(b));
    // The children agree by now, so the false answer comes from the objects' own lists, one of
    // which has become shorter.
    b.listItems = {"Door"};
    EXPECT_FALSE(a.hasSameMaterialItems(b));
}

TEST_F(Floors, MaterialImagesComeFromThePlanMaterials)
{
    auto oak = std::make_shared<matDesc>();
    oak->setTexture("oak.jpg", false);
    oak->setSecondImage("oak-bump.jpg");
    auto glass = std::make_shared<matDesc>();
    const int16_t oakId = document.getGenInfo()->addMatDesc(oak);
    const int16_t glassId = document.getGenInfo()->addMatDesc(glass);
    PlacedObject* object = placeOn(1);
    // Only oak has pictures. Glass adds no empty names to the list, and kNoMaterial stands for no
    // entry and must add nothing either.
    object->materialIds = {oakId, glassId, lobject::kNoMaterial};
    std::vector<std::string> files;
    object->getMaterialImageFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{"oak.jpg", "oak-bump.jpg"}));
}

TEST(ObjectMaterials, ImagesWithoutPlanDefaultsAreAFailedCheck)
{
    ReportWatch watch;
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    plan floor(&document);
    PlacedObject object;
    object.materialIds = {0};
    // Set directly instead of adding the object to the floor, which would own it and delete a
    // stack object. The document here was given no genInfo, so the lookup gets as far as the plan
    // and then stops at the check.
    object.mPlan = &floor;
    std::vector<std::string> files;
    object.getMaterialImageFiles(files);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(watch.count("genInfo != NULL"), 1);
}

// --- Schedule columns ----------------------------------------------------------------

TEST(ObjectScheduleColumns, EachCodeHasItsText)
{
    schedule table(nullptr, nullptr);
    // Traced by code: 0 and 1 give the marker texts, 26 the label, 9 value kind 5, 12 kind 16 and
    // 14 kind 17. Code 13 gets "v18", so the numbers do not run in step. Codes 150 and 151 look up
    // their custom names as records: "Finish" is found, "Hardware" is not and stays empty, as does
    // the unassigned 77.
    table.setColumnCodes({0, 1, 26, 9, 12, 13, 14, 150, 151, 77});
    table.setCustomColumnName(150, "Finish");
    table.setCustomColumnName(151, "Hardware");
    PlacedObject object;
    object.labelText = "D3";
    const std::vector<std::string> expected = {"!!1 ", "!!2 ", "D3", "Oak door", "v16", "v18", "v17", "Stained", "", ""};
    for (int32_t column = 0; column < table.numColumns(); ++column) {
        EXPECT_EQ(object.getScheduleColumnText(table, column), expected[size_t(column)]) << column;
    }
    // A column the schedule does not have.
    EXPECT_EQ(object.getScheduleColumnText(table, 10), "");
    // Whatever the object.
    lobject plain;
    EXPECT_EQ(plain.getScheduleColumnText(table, 0), "!!1 ");
}

// --- Preview ---------------------------------------------------------------------------

TEST(ObjectPreview, HiddenLayersAreShownForTheDrawingAndHiddenAgain)
{
    testing_support::GroupOwner layers;
    layers.getLayerSet()->addLayer(LayerID(500), "Fixtures", 1);
    testing_support::PlainDrawingContext context(&layers.mGroup);
    context.setLayerDisplayed(LayerID(500), false);
    const double scaleBefore = context.getTransform().getScaleX();

    PlacedObject object;
    object.box = box2D(0.0, 0.0, 4.0, 2.0);
    // The target is a 100 by 100 square for an object of 4 by 2, so the drawing needs a scale of
    // its own, which must be gone again afterwards.
    object.drawPreview(context, IntRect{10, 20, 110, 120});
    EXPECT_EQ(object.drawn, 1);
    EXPECT_TRUE(object.layerShownWhileDrawn);
    EXPECT_FALSE(context.isLayerDisplayed(LayerID(500)));
    EXPECT_EQ(context.getTransform().getScaleX(), scaleBefore);
}

TEST(ObjectPreview, ShownLayersStayShown)
{
    testing_support::GroupOwner layers;
    layers.getLayerSet()->addLayer(LayerID(500), "Fixtures", 1);
    testing_support::PlainDrawingContext context(&layers.mGroup);
    context.setLayerDisplayed(LayerID(500), true);
    PlacedObject object;
    // The object's box is still empty here. It is drawn all the same, since layerShownWhileDrawn
    // becomes true only inside drawObject.
    object.drawPreview(context, IntRect{0, 0, 50, 50});
    EXPECT_TRUE(object.layerShownWhileDrawn);
    // The preview has to put back the earlier state. Hiding the layer each time would pass the
    // test above and fail here.
    EXPECT_TRUE(context.isLayerDisplayed(LayerID(500)));
}

// --- Equality and bounds -------------------------------------------------------------

TEST(ObjectSameAs, SameKindAndLayer)
{
    PlacedObject object;
    EXPECT_TRUE(object.isSameAs(&object));
    EXPECT_FALSE(object.isSameAs(nullptr));
    PlacedObject twin;
    EXPECT_TRUE(object.isSameAs(&twin));
    twin.layer = LayerID(501);
    EXPECT_FALSE(object.isSameAs(&twin));
    // The layer is made equal again so that the kind, 78 against 77, is the only difference left.
    twin.layer = object.layer;
    twin.kind = 78;
    EXPECT_FALSE(object.isSameAs(&twin));
}

TEST(Object3DBoundsTest, CornersRunZFastestThenYThenX)
{
    PlacedObject object;
    object.box = BoundingBox();
    object.box.extendPoint(Location3(1.0, 3.0, 5.0));
    object.box.extendPoint(Location3(2.0, 4.0, 6.0));
    TovelView view;
    Object3DBounds bounds;
    // A centre no calculation here would give, so a value that was never written can be told from
    // one that was.
    bounds.centre = Location3(-9.0, -9.0, -9.0);
    object.get3DBoundsIn(view, bounds, true);
    EXPECT_TRUE(samePoint(bounds.centre, Location3(1.5, 3.5, 5.5)));
    // With 0 for the low and 1 for the high value, the index is 4x + 2y + z. Index 5 is high x,
    // low y, high z: (2, 3, 6). Code that picks corners by index depends on this order.
    const std::vector<Location3> expected = {{1, 3, 5}, {1, 3, 6}, {1, 4, 5}, {1, 4, 6},
                                             {2, 3, 5}, {2, 3, 6}, {2, 4, 5}, {2, 4, 6}};
    EXPECT_TRUE(samePoints(bounds.points, expected));

    Object3DBounds withoutCentre;
    withoutCentre.centre = Location3(-9.0, -9.0, -9.0);
    object.get3DBoundsIn(view, withoutCentre, false);
    EXPECT_TRUE(samePoint(withoutCentre.centre, Location3(-9.0, -9.0, -9.0)));
    // The flag concerns the centre alone; the corners are still delivered.
    EXPECT_EQ(withoutCentre.points.size(), 8u);
}

TEST(Object3DBoundsTest, ObjectsOfADetailArePlacedThroughIt)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    cadDetail detail(&document);
    transform3 placement;
    // Detail x stays x, detail y becomes model z, lifted by 100.
    placement.setMatrix({1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 100, 0, 0, 0, 1});
    detail.setPlacement(placement);
    PlacedObject object;
    // Only the pointer is set: it makes the base take the placement into account without handing
    // this stack object to the detail.
    object.mPlan = &detail;
    object.box = box2D(1.0, 3.0, 2.0, 4.0);
    TovelView view;
    Object3DBounds bounds;
    object.get3DBoundsIn(view, bounds, true);
    // A flat box has four corners instead of eight, with detail y running fastest. Corner (1, 3)
    // gives x = 1, y = 0 and z = 3 + 100 = 103. The centre goes the same way: (1.5, 3.5) becomes x
    // = 1.5 and z = 103.5.
    const std::vector<Location3> expected = {{1, 0, 103}, {1, 0, 104}, {2, 0, 103}, {2, 0, 104}};
    EXPECT_TRUE(samePoints(bounds.points, expected));
    EXPECT_EQ(bounds.centre.x, 1.5);
    EXPECT_EQ(bounds.centre.z, 103.5);
}

TEST(ObjectBounds, GrowingKeepsTheBoxKindAndMerges)
{
    PlacedObject object;
    object.box = box2D(0.0, 0.0, 4.0, 2.0);
    BoundingBox box = box2D(-1.0, 1.0, 1.0, 5.0);
    object.growBounds(nullptr, box);
    // The union takes the outermost value of each side: x from -1 to 4 and y from 0 to 5. Neither
    // box contains the other, so keeping just one of them would show.
    EXPECT_EQ(box, box2D(-1.0, 0.0, 4.0, 5.0));
}

TEST(ObjectBounds, BoundsInAViewAreMappedToTheDevice)
{
    PlacedObject object;
    object.box = box2D(1.0, 2.0, 3.0, 4.0);
    TovelView view;
    // 100 x 100 device pixels over 10 x 10 plan units.
    devTrans mapping(100.0, 100.0, 10.0, 10.0);
    // The corners are mapped one by one and then sorted by min and max below, because a mapping
    // may turn an axis over and swap the lower and upper edge.
    const Location2 a = mapping.planToDevice(Location2(1.0, 2.0));
    const Location2 b = mapping.planToDevice(Location2(3.0, 4.0));
    BoundingBox box(1);
    object.addBoundsIn(view, box, TwoThreeTrans(&mapping, &mapping, nullptr));
    EXPECT_DOUBLE_EQ(box.minX, std::min(a.x, b.x));
    EXPECT_DOUBLE_EQ(box.maxX, std::max(a.x, b.x));
    EXPECT_DOUBLE_EQ(box.minY, std::min(a.y, b.y));
    EXPECT_DOUBLE_EQ(box.maxY, std::max(a.y, b.y));
    // The box is 2 units wide, which at ten pixels a unit should come to about 20. A width of 2
    // would mean that the mapping was skipped.
    EXPECT_NE(box.maxX - box.minX, 2.0) << "device units, not plan units";

    // Without a transform the plan box is taken as it is; an empty object
    // adds nothing.
    BoundingBox plain(1);
    object.addBoundsIn(view, plain, TwoThreeTrans());
    EXPECT_EQ(plain, box2D(1.0, 2.0, 3.0, 4.0));
    PlacedObject empty;
    empty.box = BoundingBox(1);
    BoundingBox untouched(1);
    empty.addBoundsIn(view, untouched, TwoThreeTrans(&mapping, &mapping, nullptr));
    EXPECT_FALSE(untouched.isValid());
}

TEST(ObjectBounds, TheMarginNeedsPlanDefaults)
{
    PlacedObject object;
    TovelView view;
    // Written out instead of using EXPECT_THROW so that the code inside the exception can be
    // compared. FAIL leaves the test if the call returns normally.
    try {
        object.getBoundsMargin(view);
        FAIL() << "no exception";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), 272000004);
    }
}

// --- Registration and update ------------------------------------------------------------

TEST(ObjectUpdate, DependentsLoseTheirFacesAndTheLabelIsSettled)
{
    PlacedObject object;
    PlacedObject dependent;
    object.dependents = {&dependent};
    object.withLabel = true;
    object.label.setChanged(true);
    // With true the call must have no effect at all. It comes first because the call with false
    // leaves an update, cleared faces and a settled label that would hide whether this one did
    // anything.
    object.registerWithDocument(nullptr, true);
    EXPECT_TRUE(object.updateFlags.empty());
    EXPECT_TRUE(dependent.facesValid);

    object.registerWithDocument(nullptr, false);
    // A single update with the flags 2, which reached the dependent as well: its faces are invalid
    // although nothing was called on it directly.
    EXPECT_EQ(object.updateFlags, std::vector<int32_t>{2});
    EXPECT_FALSE(object.facesValid);
    EXPECT_FALSE(dependent.facesValid);
    EXPECT_FALSE(object.label.isChanged());
}

TEST_F(Floors, DeletingTakesTheObjectOutOfItsFloor)
{
    bool destroyed = false;
    PlacedObject* object = placeOn(2);
    object->destroyed = &destroyed;
    // The pointer must not be used after this call. Only the outside flag and the floor's list can
    // still tell what happened.
    object->deleteFromPlan();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(floor(2)->getAnnotationList().empty());
}

// --- Copies --------------------------------------------------------------------------------

TEST_F(Floors, CopyingIntoAViewPlacesTheCopyAtTheOffset)
{
    PlacedObject* object = placeOn(0);
    object->position = Location2(3.0, 4.0);
    // The object lies on floor 0, so a copy reporting floor 2 took its plan from the view and not
    // from the original.
    view.setBasePlanPtr(floor(2));
    // The caller owns the copy: it knows its plan but is not handed to the plan's list, so the
    // smart pointer has to delete it.
    std::unique_ptr<lobject> copy(object->copyIntoView(view, Location2(10.0, 20.0), false));
    ASSERT_NE(copy, nullptr);
    // The given point becomes the position itself. It is not added to the original's (3, 4), which
    // would give (13, 24).
    EXPECT_EQ(copy->getPosition(), Location2(10.0, 20.0));
    EXPECT_EQ(copy->getBasePlanPtr(), floor(2));
    EXPECT_EQ(object->getPosition(), Location2(3.0, 4.0));
}

TEST_F(Floors, CopyingIntoASceneGoesToItsFloorPlan)
{
    PlacedObject* object = placeOn(0);
    viewScene scene(&document, floor(1));
    view.setBasePlanPtr(&scene);
    std::unique_ptr<lobject> copy(object->copyIntoView(view, Location2(1.0, 1.0), false));
    ASSERT_NE(copy, nullptr);
    // The copy belongs to the floor behind the scene, not to the scene itself, although the scene
    // is the plan the view shows.
    EXPECT_EQ(copy->getBasePlanPtr(), floor(1));

    // A view without a plan has no place for a copy, so nothing is made. This also releases the
    // view from the scene, which ends with this test while the view belongs to the fixture and
    // lives on.
    view.setBasePlanPtr(nullptr);
    EXPECT_EQ(object->copyIntoView(view, Location2(1.0, 1.0), false), nullptr);
}

TEST(ObjectCopies, ATargetPlanLackingTheLayerGetsTheSourceSettings)
{
    testing_support::GroupOwner sourceLayers;
    testing_support::GroupOwner targetLayers;
    Document sourceDocument;
    Document targetDocument;
    sourceDocument.setPlanHolder(&sourceLayers);
    targetDocument.setPlanHolder(&targetLayers);
    plan source(&sourceDocument);
    plan target(&targetDocument);
    // Only the source group receives the layer, so the name "Fixtures" found in the target
    // afterwards must have come across with the copy.
    sourceLayers.getLayerSet()->addLayer(LayerID(500), "Fixtures", 3);
    ASSERT_FALSE(targetLayers.getLayerSet()->contains(LayerID(500)));

    lobject::copyLayerToPlan(&source, &target, LayerID(500));
    ASSERT_TRUE(targetLayers.getLayerSet()->contains(LayerID(500)));
    EXPECT_EQ(target.getLayerSpecConst(LayerID(500))->getName(), "Fixtures");

    // A layer the target has already keeps its own settings.
    targetLayers.getLayerSet()->getLayer(LayerID(500))->setName("Mine");
    lobject::copyLayerToPlan(&source, &target, LayerID(500));
    EXPECT_EQ(target.getLayerSpecConst(LayerID(500))->getName(), "Mine");
}

TEST(ObjectTransforms, RotationTurnsAboutThePosition)
{
    PlacedObject object;
    object.position = Location2(2.0, 1.0);
    object.rotateAboutPosition(0.0);
    // A rotation by zero does not reach transform at all, so an object is not touched for nothing.
    EXPECT_TRUE(object.transforms.empty());
    object.rotateAboutPosition(M_PI / 2.0);
    ASSERT_EQ(object.transforms.size(), 1u);
    // The position is the fixed point. The point one unit to its right, (3, 1), ends one unit
    // above it at (2, 2), so positive angles turn from x towards y. The tolerance allows for the
    // rounded value of pi.
    const Location2 centre = object.transforms[0].mapPoint(Location2(2.0, 1.0));
    const Location2 turned = object.transforms[0].mapPoint(Location2(3.0, 1.0));
    EXPECT_NEAR(centre.x, 2.0, 1e-12);
    EXPECT_NEAR(centre.y, 1.0, 1e-12);
    EXPECT_NEAR(turned.x, 2.0, 1e-12);
    EXPECT_NEAR(turned.y, 2.0, 1e-12);
}

TEST(ObjectUnits, TheSmallDefaultDistanceFollowsTheUnitSystem)
{
    {
        // The guard holds only to the end of its block, so the imperial and metric settings never
        // overlap and the system in force before comes back.
        UnitSystemGuard imperial(false);
        EXPECT_EQ(lobject::smallDefaultDistance(), 2.5);
    }
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(lobject::smallDefaultDistance(), 6.0);
    }
}

TEST(ObjectUnits, SizesFollowTheUnitSystem)
{
    PlacedObject object;
    {
        UnitSystemGuard metric(true);
        object.adaptToUnits(false, true);
        object.adaptToUnits(true, true);
    }
    {
        UnitSystemGuard imperial(false);
        object.adaptToUnits(true, false);
        object.adaptToUnits(false, true);
    }
    // The lists keep the order of the calls: 1 was set under the metric system before 0 under the
    // imperial one. Four calls leave only three entries, so not each combination of the two flags
    // sets an index.
    EXPECT_EQ(object.sizeIndices, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(object.secondSizeIndices, std::vector<int16_t>{1});
}

// --- Dialogs ---------------------------------------------------------------------------------

TEST_F(Floors, TheDeleteCheckAsksOnlyWhenThePlanWantsIt)
{
    std::vector<DialogRequest> asked;
    // Captured by reference below, so changing it later changes what the next dialog returns.
    // Answers count the buttons from 1: 1 is "OK" and 2 is "Don't Delete".
    int32_t answer = 2;
    // Declared after asked and answer, which the runner refers to, so it is destroyed before them.
    testing_support::HookGuard guard(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    lobject object;
    const DeleteCheck& check = object.getDeleteCheck();
    // The check answers true when the deletion has to stop. With the option off nobody is asked
    // and false lets it go ahead.
    EXPECT_FALSE(check(view));
    EXPECT_TRUE(asked.empty());

    // Turns the question on for this plan; from here on the answer comes from the dialog.
    document.getGenInfo()->setDisplayOption(52, true);
    EXPECT_TRUE(check(view)) << "the user kept the object";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, 3006);
    EXPECT_EQ(asked[0].title, "OK to Delete Object?");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"OK", "Don't Delete"}));
    answer = 1;
    EXPECT_FALSE(check(view));

    // A confirmation kept from the user answers 0 unasked, which is no OK:
    // the object stays.
    asked.clear();
    {
        error::implementation::SpecificMessageSuppressor suppressed(3006);
        EXPECT_TRUE(check(view));
        EXPECT_TRUE(asked.empty());
    }
    // The suppression ended with its block, so the question is asked again and gets the 1 set
    // earlier. As the list was cleared before, the single entry belongs to this call.
    EXPECT_FALSE(check(view));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(Floors, TheObjectDialogEditsTheSelection)
{
    std::vector<DialogRequest> asked;
    testing_support::HookGuard guard(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return 1;
    });
    // Declared before the controller, whose entries hold their addresses, so the entries go first.
    PlacedObject first;
    PlacedObject second;
    edit controller(view);
    controller.appendEntry(std::make_unique<editEntry>(&first, controller));
    controller.appendEntry(std::make_unique<editEntry>(&second, controller));
    // Called on one object only, yet the request lists both in the order they were appended. The 1
    // returned is the runner's answer passed through.
    EXPECT_EQ(first.openDialog(controller), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, 262);
    EXPECT_EQ(asked[0].objects, (std::vector<lobject*>{&first, &second}));
}

// --- Rooms, symbols and the materials list ----------------------------------------------------------

TEST(ObjectRooms, ARoomWithoutAPlanIsAnInternalError)
{
    ReportWatch watch(true);
    PlacedObject object;
    // No room is reported as -1, and the missing plan is reported as well, so the caller gets a
    // usable value and the mistake does not go unnoticed.
    EXPECT_EQ(object.findRoom(nullptr), -1);
    EXPECT_EQ(watch.count("314007785"), 1);
}

TEST_F(Floors, TheMaterialsListFollowsTheLayer)
{
    PlacedObject* object = placeOn(1);
    EXPECT_TRUE(object->includeInMaterialsList(nullptr));
    layers.getLayerSet()->getLayer(LayerID(500))->setMaterials(false);
    EXPECT_FALSE(object->includeInMaterialsList(nullptr));
    // Floor 2 gives the same answer because the floors of this document share one layer group.
    EXPECT_FALSE(object->includeInMaterialsList(floor(2)));
    PlacedObject loose;
    // An object without a plan has no layer settings to ask and is included.
    EXPECT_TRUE(loose.includeInMaterialsList(nullptr));
}

// A store that takes over the blocks offered to it but declines geometry, so one run covers both
// ways of handing over ownership. What it keeps it must delete itself, which the destructor does.
class KeepingStore : public SymbolStore {
public:
    ~KeepingStore() override
    {
        for (lobject* block : blocks) {
            delete block;
        }
    }
    int32_t offerBlock(lobject* block, bool& kept) override
    {
        blocks.push_back(block);
        kept = true;
        // Shifted by 3 so that the first block gets 4. That number cannot be confused with a list
        // position, a count or the -1 of an unset index.
        return static_cast<int32_t>(blocks.size()) + 3;
    }
    int32_t offerGeometry(lobject*, bool& kept) override
    {
        // With false the offered object stays the caller's to free. The returned index still
        // counts: the symbol records the 7 although nothing was kept.
        kept = false;
        ++geometriesOffered;
        return 7;
    }
    std::vector<lobject*> blocks;
    int geometriesOffered = 0;
};

TEST(ObjectSymbols, CopiesOfBlocksAndGeometryGoToTheStore)
{
    baseSymbol withBoth(nullptr);
    withBoth.setCadBlock(std::make_unique<PlacedObject>());
    withBoth.setGeometry3D(std::make_unique<PlacedObject>());
    baseSymbol empty(nullptr);
    PlacedObject object;
    // The second symbol has neither a block nor geometry. It must be passed over without an offer,
    // and its indices stay at -1.
    object.symbols = {&withBoth, &empty};

    KeepingStore store;
    object.makeBlocksFromSymbols(store, true);
    ASSERT_EQ(store.blocks.size(), 1u);
    // The symbol still owns its block through a smart pointer and the store deletes what it keeps,
    // so sharing one object would free it twice.
    EXPECT_NE(store.blocks[0], withBoth.getCadBlock()) << "a copy is offered";
    EXPECT_EQ(store.geometriesOffered, 1);
    EXPECT_EQ(withBoth.getBlockIndex(), 4);
    EXPECT_EQ(withBoth.getGeometryIndex(), 7);
    EXPECT_EQ(empty.getBlockIndex(), -1);
    EXPECT_EQ(empty.getGeometryIndex(), -1);
    EXPECT_TRUE(withBoth.hasLibrarySymbol());
    EXPECT_TRUE(object.hasLibrarySymbol());
}

// --- Drawing the selection, hosts, comparisons and messages ------------------------------------

class RecordingContext : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& from, const Location2& to) override
    {
        segments.emplace_back(from, to);
        // The weight is read while the line is drawn, because the pen is put back before
        // drawSelected returns. A line without a pen counts as 0.
        weights.push_back(getCurrentPen().has_value() ? getCurrentPen()->weight : 0);
    }
    std::vector<std::pair<Location2, Location2>> segments;
    std::vector<int32_t> weights;
};

TEST(ObjectSelection, AnAxisHandleDrawsTheAxesWithItsAxisHighlighted)
{
    PlacedObject object;
    object.position = Location2(5.0, 6.0);
    RecordingContext context;
    // Lines start at the position and run one unit along each axis in the positive direction, x
    // first and then y. The minus-Y handle therefore does not turn its line round; it makes the Y
    // axis 3 wide where the others are 1.
    object.drawSelected(context, kAxisHandleMinusY);
    ASSERT_EQ(context.segments.size(), 3u);
    EXPECT_EQ(context.segments[0].first, Location2(5.0, 6.0));
    EXPECT_EQ(context.segments[0].second, Location2(6.0, 6.0));
    EXPECT_EQ(context.segments[1].second, Location2(5.0, 7.0));
    EXPECT_EQ(context.weights, (std::vector<int32_t>{1, 3, 1}));
    // The axes take the place of the object's own drawing. Without a handle, below, it is the
    // other way round: the object is drawn and the count of lines stays at 3.
    EXPECT_EQ(object.drawn, 0);
    EXPECT_FALSE(context.getCurrentPen().has_value()) << "every pen selected is restored";

    object.drawSelected(context, kNoAxisHandle);
    EXPECT_EQ(object.drawn, 1);
    EXPECT_EQ(context.segments.size(), 3u);
}

TEST_F(Floors, RehostingAHostedObject)
{
    PlacedObject plain;
    // An object that is not hosted has no host to change, so the answer is null even with a valid
    // plan.
    EXPECT_EQ(plain.rehost(nullptr, floor(1), floor(1), Location2(0.0, 0.0)), nullptr);

    PlacedObject host;
    PlacedObject* object = placeOn(1);
    object->hosted = true;
    object->owner = &host;
    // Same host, same plan: nothing changes.
    EXPECT_EQ(object->rehost(&host, nullptr, floor(1), Location2(0.0, 0.0)), &host);
    // A new host on the same floor.
    PlacedObject other;
    EXPECT_EQ(object->rehost(&other, floor(1), floor(1), Location2(0.0, 0.0)), &other);
    EXPECT_FALSE(floor(2)->holdsObject(object));
    // Into another plan: the plan's insertion answers.
    object->detach();
    // After the detach no floor lists the object, so the insertion cannot leave it owned by two.
    // The answer is now the object itself, where the calls within one floor returned the host.
    EXPECT_EQ(object->rehost(&other, floor(2), floor(1), Location2(0.0, 0.0)), object);
    EXPECT_TRUE(floor(2)->holdsObject(object));

    EXPECT_FALSE(plain.canPlaceAt(floor(1), Location2(0.0, 0.0))) << "only hosted objects are placed in hosts";
    // For a hosted object the decision lies with fitsInHost alone, so moving the accepting plan to
    // floor 2 turns the answers round for the two floors.
    object->fitsIn = floor(2);
    EXPECT_TRUE(object->canPlaceAt(floor(2), Location2(0.0, 0.0)));
    EXPECT_FALSE(object->canPlaceAt(floor(1), Location2(0.0, 0.0)));
}

TEST_F(Floors, JoiningNeedsTheSamePlan)
{
    PlacedObject* a = placeOn(1);
    PlacedObject* b = placeOn(1);
    PlacedObject* c = placeOn(2);
    EXPECT_TRUE(a->canJoinBoth(*b));
    EXPECT_FALSE(a->canJoinBoth(*c));
    // Matching looks at the kind and not at the plan: these two lie on different floors and match
    // until one kind changes to 5.
    EXPECT_TRUE(a->matches(*c));
    c->kind = 5;
    EXPECT_FALSE(a->matches(*c));
    lobject plain;
    EXPECT_FALSE(plain.matches(*a));
}

TEST(ObjectMessages, AReportCarriesTheExtraTextAsItsValue)
{
    ReportWatch watch;
    PlacedObject object;
    object.reportAbout(272001013, "door");
    // Empty text does not hold the report back; it is the second of the two counted.
    object.reportAbout(272001013, "");
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 2u);
    // The severity belongs to the caller and not to the code: the same number arrives as
    // information when a move between floors fails.
    EXPECT_EQ(added[0].kind, kWarning);
    EXPECT_NE(added[0].text.find("The door cannot be placed"), std::string::npos) << added[0].text;

    // Pairs are reported only while messages show as dialogs.
    lobject::reportAboutPair(nullptr, object, object, 272001013);
    EXPECT_EQ(watch.added().size(), 2u);
}

TEST(ObjectMessages, APairIsShownWithItsMarkerInDialogMode)
{
    testing_support::ensureGui();
    std::vector<MessageRecord> shown;
    {
        testing_support::HookGuard presenter(error::implementation::setMessageDialogPresenter,
                                             [&](MessageRecord& record) {
                                                 // Stores a copy, because the reference is only lent
                                                 // for the call. The list is declared outside the
                                                 // block so that it outlasts both guards and can be
                                                 // checked after them.
                                                 shown.push_back(record);
                                                 return kAnswerOK;
                                             });
        MessageModeGuard dialogs(kModeDialog);
        PlacedObject first;
        PlacedObject second;
        first.position = Location2(1.0, 2.0);
        second.position = Location2(5.0, 2.0);
        lobject::reportAboutPair(nullptr, first, second, 272001013);
        // Dialog-mode reports wait until the operation lets them show.
        getMessagingSystem().flushDeferredMessages();
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 272001013);
    EXPECT_EQ(shown[0].kind, kWarning);
    EXPECT_TRUE(shown[0].hasMarker);
}

} // namespace
