// The plan object base: visitor dispatch, its own stream part, and the
// defaults that do more than answer a constant.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "cad/Line.h"
#include "cad/arcc_v11.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "edit/EditObjectCopy.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"
#include "materials/MaterialObject.h"
#include "model/layerGroup.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "shape/ManufacturerTable.h"
#include "ObjectStreamTestSupport.h"
#include "common/GroupOwner.h"
#include "shape/OrientedBox3.h"

using object_test::countCode;
using object_test::countText;
using object_test::reportsSince;

namespace {

// Visitors that list some of the classes of a Line.
class LineVisitor : public BaseVisitor, public Visitor<Line, void>, public Visitor<lobject, void> {
public:
    // Each handler notes its own name, so a test can tell which overload accept reached.
    bool visit(Line&) override
    {
        seen = "Line";
        return true;
    }
    bool visit(lobject&) override
    {
        seen = "lobject";
        return true;
    }
    std::string seen;
};

// Lists lobject in both its const and non-const form but not Line, so a line can only be handled
// one or more classes up.
class BaseOnlyVisitor : public BaseVisitor, public Visitor<lobject, void>, public Visitor<const lobject, void> {
public:
    bool visit(lobject&) override
    {
        seen = "lobject";
        return true;
    }
    bool visit(const lobject&) override
    {
        seen = "const lobject";
        return true;
    }
    std::string seen;
};

// Lists no class at all, which leaves visitUnknown as the only source of accept's answer.
class NothingVisitor : public BaseVisitor {
public:
    explicit NothingVisitor(bool goOn) : mGoOn(goOn) {}
    bool visitUnknown() override { return mGoOn; }

private:
    bool mGoOn;
};

// Could handle lobject, but visitUnknown answers false. For a derived object that answer ends the
// search before lobject is tried.
class StopVisitor : public BaseVisitor, public Visitor<lobject, void> {
public:
    bool visitUnknown() override { return false; }
    bool visit(lobject&) override
    {
        seen = true;
        return true;
    }
    bool seen = false;
};

// An object with owner links, a manufacturer, a position and a layer.
class LobjectProbeObject : public lobject {
public:
    ArchitecturalBlockComponent* getOwnerLink() const override { return link; }
    ArchitecturalBlockComponent* getOwnerLink2() const override { return link2; }
    const ManufacturerRef* getManufacturerRef() const override { return manufacturer.get(); }
    // Without the flag the question goes to the base implementation, which consults the owners.
    // Returning plain false here would cut off that chain.
    bool skipsFaceUpdate() const override { return skipsFaces ? true : lobject::skipsFaceUpdate(); }
    Location2 getPosition() const override { return position; }
    // Only records the offset; position stays as it was. Tests can so check the offsets one by one
    // against a fixed starting point.
    void move(const Location3& offset) override { moves.push_back(offset); }
    void getLayerId(LayerID& id) const override { id = layer; }
    bool alwaysDisplayed() const override { return always; }
    bool neverDisplayed() const override { return never; }
    // Reports an empty list as a null pointer, so callers meet the case of no list at all.
    const std::vector<lobject*>* getSubObjects() const override { return subObjects.empty() ? nullptr : &subObjects; }
    // Returns a fresh probe that carries over none of the fields. It serves tests that ask whether
    // a copy exists, not what it contains.
    lobject* clone() const override { return new LobjectProbeObject(); }

    // The links are plain pointers that the probe does not own. The components a test puts here
    // must outlive their use.
    ArchitecturalBlockComponent* link = nullptr;
    ArchitecturalBlockComponent* link2 = nullptr;
    std::unique_ptr<ManufacturerRef> manufacturer;
    bool skipsFaces = false;
    Location2 position;
    std::vector<Location3> moves;
    LayerID layer = 7;
    bool always = false;
    bool never = false;
    std::vector<lobject*> subObjects;
};

// Overrides nothing, so the inherited getMaterialObject has to find the MaterialObject part by
// itself.
class MaterialProbe : public lobject, public MaterialObject {
};

class ManagedProbe : public lobject, public ManagedObject {
public:
    // Leaves the object managed by type but without a document, a state that moveToDocument has to
    // cope with.
    ManagedProbe() = default;
    explicit ManagedProbe(managedDocument& document) : ManagedObject(document) {}
};

class DeletionProbe : public lobject {
public:
    explicit DeletionProbe(bool& deleted) : mDeleted(deleted) {}
    // The result goes to a variable outside the object, because a member could no longer be read
    // once the object is gone. That variable must outlive the probe.
    ~DeletionProbe() override { mDeleted = true; }
    void detach() override { detached = true; }
    bool detached = false;

private:
    bool& mDeleted;
};

using testing_support::GroupOwner;

bool sameCoords(const Location3& a, const Location3& b)
{
    // Compares exactly, without a tolerance, so it suits only values that pass through without
    // rounding.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

TEST(Lobject, VisitorFindsTheNearestListedClass)
{
    Line line;
    arcc_v11 arc;
    lobject plain;

    LineVisitor lines;
    EXPECT_TRUE(line.accept(lines));
    EXPECT_EQ(lines.seen, "Line");
    // Cleared between calls, or a visit that never happened would pass on the text left by the
    // previous one.
    lines.seen.clear();
    // The visitor has no handler for the arc's own class; the search moves up and stops at Line,
    // before it gets to lobject.
    EXPECT_TRUE(arc.accept(lines));
    EXPECT_EQ(lines.seen, "Line");
    lines.seen.clear();
    EXPECT_TRUE(plain.accept(lines));
    EXPECT_EQ(lines.seen, "lobject");

    // A visitor without Visitor<Line> handles a line as its base class, and
    // the const form looks for the const visitors.
    BaseOnlyVisitor base;
    EXPECT_TRUE(line.accept(base));
    EXPECT_EQ(base.seen, "lobject");
    // The const reference selects the const form of accept.
    const Line& constLine = line;
    EXPECT_TRUE(constLine.accept(base));
    EXPECT_EQ(base.seen, "const lobject");

    // Without any listed class the answer is the visitor's visitUnknown.
    NothingVisitor goesOn(true);
    NothingVisitor stops(false);
    EXPECT_TRUE(line.accept(goesOn));
    EXPECT_FALSE(line.accept(stops));
    EXPECT_FALSE(plain.accept(stops));

    // A visitor that refuses unknown classes never reaches the base class.
    StopVisitor stop;
    EXPECT_FALSE(arc.accept(stop));
    EXPECT_FALSE(stop.seen);
    EXPECT_TRUE(plain.accept(stop));
    EXPECT_TRUE(stop.seen);
}

TEST(Lobject, OwnStreamPart)
{
    for (int32_t version : {299, 300, 1537}) {
        // Eight bytes are more than any version needs, so a read that goes too far shows in tell()
        // instead of failing at the end of the data.
        memoryBufferIOStream stream(std::vector<uint8_t>(8, 0));
        stream.setVersion(version);
        lobject object;
        object.read(stream);
        // Versions below 300 hold four bytes for the base class, which are read past. From 300 on
        // it has no data of its own, and write emits none either.
        EXPECT_EQ(stream.tell(), version < 300 ? 4u : 0u) << version;
    }
    memoryBufferIOStream out;
    lobject object;
    object.write(out);
    EXPECT_TRUE(out.bytes().empty());
}

TEST(Lobject, Defaults)
{
    lobject object;
    EXPECT_EQ(object.which(), 0);
    EXPECT_EQ(object.getRecordType(), 0);
    EXPECT_EQ(object.getMaterialNumber(0), -32768);
    EXPECT_EQ(object.getDefaultMaterialNumber(0), -32768);
    EXPECT_EQ(object.getTypeName(), "Unknown object");
    // An object without an owner is its own root, although getOwner gives null. Code that walks to
    // the root can therefore use the result without a null check.
    EXPECT_EQ(object.getRootOwner(), &object);
    EXPECT_EQ(object.getOwner(), nullptr);
    EXPECT_EQ(object.getSymbolMaster(), &object);
    EXPECT_EQ(object.getGeometryObject(), &object);
    EXPECT_TRUE(object.isOwnerValid());
    EXPECT_TRUE(object.isDraftingObject());
    EXPECT_TRUE(object.canResize());
    EXPECT_FALSE(object.getManufacturerFlag());
    EXPECT_FALSE(object.isManagedObject());
    EXPECT_EQ(object.getMaterialObject(), nullptr);
    EXPECT_EQ(object.getLayerNumber(), gDefaultLayoutLayer);
    EXPECT_TRUE(object.getColor().isDefault());
    EXPECT_EQ(object.getEdgeBox(0, 0).getVector().length, 0.0);
    // A plain lobject yields an edit copy with no first object, unlike the probe checked at the
    // end of this test.
    EXPECT_EQ(object.makeEditCopy().getFirst(), nullptr);

    double factor = 0.0;
    // Starts at values other than the expected ones, so the checks prove that getScale sets all
    // three outputs.
    Location2 offset(5.0, 5.0);
    bool isSet = false;
    object.getScale(factor, offset, isSet);
    EXPECT_EQ(factor, 1.0);
    EXPECT_TRUE(offset == Location2(0.0, 0.0));
    EXPECT_TRUE(isSet);

    // The object adds itself here, while collectSubObjects deals only with the parts below it.
    std::vector<lobject*> collected;
    object.collectObjects(collected);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], &object);

    Location3 origin{4.0, 5.0, 6.0};
    Location3 x, y, z;
    OrientedBox3 frame{origin, x, y, z};
    object.getAxes(frame);
    // The values are read back from the frame: the origin passed in must survive, and the axes,
    // passed in without values of interest, must become the unit vectors.
    origin = frame.origin;
    x = frame.x;
    y = frame.y;
    z = frame.z;
    EXPECT_TRUE(sameCoords(origin, {4.0, 5.0, 6.0}));
    EXPECT_TRUE(sameCoords(x, {1.0, 0.0, 0.0}));
    EXPECT_TRUE(sameCoords(y, {0.0, 1.0, 0.0}));
    EXPECT_TRUE(sameCoords(z, {0.0, 0.0, 1.0}));

    EXPECT_TRUE(MaterialProbe().getMaterialObject() != nullptr);
    // Being a managed object depends on the type alone; this probe belongs to no document.
    EXPECT_TRUE(ManagedProbe().isManagedObject());
    LobjectProbeObject probe;
    EXPECT_NE(probe.makeEditCopy().getFirst(), nullptr);
    EXPECT_EQ(probe.makeEditCopy().getSecond(), nullptr);
}

// Builds the chain part, middle, top. A link component sits between each object and its owner, so
// an object can have a link that leads to no owner.
TEST(Lobject, OwnersAndMembers)
{
    LobjectProbeObject top;
    LobjectProbeObject middle;
    LobjectProbeObject part;
    ArchitecturalBlockComponent toTop;
    ArchitecturalBlockComponent toMiddle;
    toTop.setOwner(&top);
    toMiddle.setOwner(&middle);
    middle.link = &toTop;
    part.link = &toMiddle;

    EXPECT_EQ(part.getOwner(), &middle);
    // Follows the links until an object has no further owner: from part over middle to top.
    EXPECT_EQ(part.getRootOwner(), &top);
    EXPECT_EQ(middle.getRootOwner(), &top);
    // The result is false for a part whose link leads to an owner, and true when the link is
    // empty, as for the loose object below.
    EXPECT_FALSE(part.isOwnerValid());
    ArchitecturalBlockComponent empty;
    LobjectProbeObject loose;
    loose.link = &empty;
    EXPECT_TRUE(loose.isOwnerValid());

    // Face updates are skipped when the topmost owner that decides says so.
    EXPECT_FALSE(part.skipsFaceUpdate());
    // Only the top object is flagged; part and middle still answer through the base
    // implementation, which passes the question upwards.
    top.skipsFaces = true;
    EXPECT_TRUE(part.skipsFaceUpdate());

    // Membership comes from the second owner link.
    EXPECT_FALSE(part.isMember());
    // A second link is enough to make the object a member, even with no owner behind it. To be an
    // owned part the link must also lead to an owner, which is the step tested next.
    part.link2 = &empty;
    EXPECT_TRUE(part.isMember());
    EXPECT_FALSE(part.isOwnedPart());
    part.link2 = &toTop;
    EXPECT_TRUE(part.isOwnedPart());
}

TEST(Lobject, ManufacturerFlag)
{
    ManufacturerRecord locked;
    locked.name = "Locked maker";
    locked.materialLock = true;
    // The table is a shared instance, and these records stay in it after the test. Other tests in
    // the same program should not reuse these ids for something else.
    ManufacturerTable::instance().setRecord(990001, locked);
    ManufacturerRecord open;
    open.name = "Open maker";
    ManufacturerTable::instance().setRecord(990002, open);

    struct Case {
        int32_t id; // -2: no reference at all
        bool flag;
    };
    // Only a record with materialLock set raises the flag. No reference, id -1, an open record and
    // the unregistered id 990003 all count as not locked.
    const Case cases[] = {{-2, false}, {-1, false}, {990001, true}, {990002, false}, {990003, false}};
    for (const Case& c : cases) {
        LobjectProbeObject object;
        if (c.id != -2) {
            object.manufacturer = std::make_unique<ManufacturerRef>(c.id);
        }
        EXPECT_EQ(object.getManufacturerFlag(), c.flag) << c.id;
        // A locked manufacturer is what forbids resizing here, so the two answers are opposites in
        // each case.
        EXPECT_EQ(object.canResize(), !c.flag) << c.id;
    }
}

TEST(Lobject, DefaultsThatMustBeOverriddenReport)
{
    testing_support::InternalErrorsShown shown;
    // Holds for the rest of the test, so the reports provoked on purpose go to the log only.
    MessageModeGuard guard(kModeLogOnly);
    lobject object;
    // The messaging system is shared and may hold earlier records. The count taken here lets
    // reportsSince return just the new ones, and it is taken again before each step.
    size_t before = getMessagingSystem().recordCount();
    object.getLabelRecord();
    object.setLabelPosition(Location2(1.0, 2.0));
    EXPECT_TRUE(object.getLabelPosition() == Location2(0.0, 0.0));
    auto reports = reportsSince(before);
    // One assertion for each of the three calls above. The getter reports as well, but still
    // returns the origin as a usable value.
    EXPECT_EQ(countText(reports, "Assertion failed:  false"), 3u);

    before = getMessagingSystem().recordCount();
    int32_t markIndex = 0;
    // The call reports an error and returns -1, so callers get a defined value even when a class
    // forgot its override.
    EXPECT_EQ(object.getDimensionMarkKind(markIndex), -1);
    reports = reportsSince(before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("314010020"), std::string::npos) << reports[0].text;

    before = getMessagingSystem().recordCount();
    // The default answers false even when an object is compared with itself; a class that needs
    // the comparison has to override it.
    EXPECT_FALSE(object.isEqualObject(object));
    reports = reportsSince(before);
    EXPECT_EQ(countCode(reports, 272002212), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "GenProp");
}

TEST(Lobject, DisplayFollowsTheLayer)
{
    GroupOwner owner;
    testing_support::PlainDrawingContext context(&owner.mGroup);
    LobjectProbeObject object;
    EXPECT_TRUE(object.isDisplayed(context));
    // Layer 7 is the one the probe returns from getLayerId, so hiding it hides the object.
    context.setLayerDisplayed(7, false);
    EXPECT_FALSE(object.isDisplayed(context));
    // Being always displayed wins over the hidden layer.
    object.always = true;
    EXPECT_TRUE(object.isDisplayed(context));
    object.always = false;
    context.setLayerDisplayed(7, true);
    // Being never displayed wins over a visible layer; the layer is switched on first so that it
    // cannot be the cause.
    object.never = true;
    EXPECT_FALSE(object.isDisplayed(context));
    EXPECT_TRUE(object.isHiddenIn(context));

    // The label follows layer 0.
    EXPECT_TRUE(object.isLabelDisplayed(context));
    // The label was visible just before although the object is still marked as never displayed, so
    // only the layer decides here.
    context.setLayerDisplayed(0, false);
    EXPECT_FALSE(object.isLabelDisplayed(context));
}

TEST(Lobject, MovesGoThroughMove)
{
    LobjectProbeObject object;
    object.position = Location2(1.0, 2.0);
    object.moveBy(Vector2(3.0, 4.0));
    // The target is absolute and the offset is taken from the current position: (11, -3) minus (1,
    // 2) gives (10, -5).
    object.offsetFrom(Location2(11.0, -3.0), nullptr);
    GroupOwner owner;
    testing_support::PlainDrawingContext context(&owner.mGroup);
    object.moveIn(context, Location3{1.0, 2.0, 3.0});
    ASSERT_EQ(object.moves.size(), 3u);
    // The tolerance leaves room for rounding when the Vector2 is turned into coordinates. The
    // height is not computed from it and must be exactly zero.
    EXPECT_NEAR(object.moves[0].x, 3.0, 1e-12);
    EXPECT_NEAR(object.moves[0].y, 4.0, 1e-12);
    EXPECT_EQ(object.moves[0].z, 0.0);
    EXPECT_TRUE(sameCoords(object.moves[1], {10.0, -5.0, 0.0}));
    EXPECT_TRUE(sameCoords(object.moves[2], {1.0, 2.0, 3.0}));

    std::vector<Location2> points;
    object.addPositionTo(points);
    ASSERT_EQ(points.size(), 1u);
    // Still the starting position, as the probe's move records offsets without applying them. The
    // end point and the insertion point fall back to the same position.
    EXPECT_TRUE(points[0] == Location2(1.0, 2.0));
    EXPECT_TRUE(object.getEndPoint(1) == Location2(1.0, 2.0));
    EXPECT_TRUE(object.getInsertPoint() == Location2(1.0, 2.0));
}

TEST(Lobject, SubObjectsAndDeletion)
{
    LobjectProbeObject object;
    lobject a;
    lobject b;
    object.subObjects = {&a, nullptr, &b};
    std::vector<lobject*> collected;
    // The return value counts the null entry, but only real objects are appended: 3 is returned
    // and 2 are collected. Callers must not use the result as the number of objects added.
    EXPECT_EQ(object.collectSubObjects(collected), 3);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0], &a);
    EXPECT_EQ(collected[1], &b);
    EXPECT_EQ(lobject().collectSubObjects(collected), 0);

    bool deleted = false;
    // Has to come from new, because deleteFromPlan deletes the object. The pointer is dead after
    // that call, so the test reads the local flag instead.
    auto* doomed = new DeletionProbe(deleted);
    doomed->deleteFromPlan();
    EXPECT_TRUE(deleted);
}

TEST(Lobject, LineKeepsItsSegment)
{
    const pvector segment(Location2(1.0, 2.0), Location2(4.0, 6.0));
    Line line(segment);
    Line copy(line);
    EXPECT_TRUE(copy.getPvector().getStart() == Location2(1.0, 2.0));
    // The segment spans 3 by 4, so its length is 5.
    EXPECT_EQ(copy.getPvector().getVector().length, 5.0);
    copy.setPvector(pvector(Location2(0.0, 0.0), Location2(0.0, 1.0)));
    // The copy has its own segment; changing it to length 1 leaves the original at 5.
    EXPECT_EQ(line.getPvector().getVector().length, 5.0);
    EXPECT_EQ(copy.getPvector().getVector().length, 1.0);
    EXPECT_EQ(line.which(), 31);
}

TEST(Lobject, MoveToDocument)
{
    // The documents are declared before the objects that refer to them and are therefore destroyed
    // after them.
    Document first;
    Document second;
    ManagedProbe managed(first);
    // Ends the test if the object has no manager, since getManager is called on it below.
    ASSERT_TRUE(managed.hasManager());
    managed.moveToDocument(second);
    EXPECT_EQ(&managed.getManager(), static_cast<managedDocument*>(&second));
    // Moving to the document it is already in must change nothing.
    managed.moveToDocument(second);
    EXPECT_EQ(&managed.getManager(), static_cast<managedDocument*>(&second));

    // Objects without a document, and objects without identity, stay as they are.
    ManagedProbe loose;
    loose.moveToDocument(second);
    EXPECT_FALSE(loose.hasManager());
    lobject plain;
    plain.moveToDocument(second);
    EXPECT_FALSE(plain.isManagedIn(second));
    EXPECT_TRUE(managed.isManagedIn(second));
}
