// Object groups: their position, the operations they pass on to their
// members, copies, their stored form with members; and finding the owner of
// an object through the owner visitor.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/TovelView.h"
#include "common/ByteBuilder.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GetObjectOwnerVisitor.h"
#include "foundation/Group.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "model/ObjectFactory.h"
#include "model/TaggedObjectStream.h"
#include "wall/Wall.h"

namespace {

// A memory stream that answers as a file stream: tagged objects on it carry
// their lengths.
class FileLikeStream : public memoryBufferIOStream {
public:
    FileLikeStream() = default;
    // The bytes are taken by value and moved into the base stream, so a caller can hand over
    // another stream's written bytes and read them from the start.
    explicit FileLikeStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes)) {}
    bool isFileStream() const override { return true; }
};

using testing_support::appendInt16;
using testing_support::appendInt32;

// Members that write down what is asked of them, keep a position, and count
// how many of them are alive.
struct MemberLog {
    // Members that share a log append here in the order they are asked, so comparing the whole
    // vector checks both which calls were made and the order of the members.
    std::vector<std::string> calls;
    // Raised by both constructors of RecordingMember and lowered by its destructor, so it shows
    // whether a group destroyed, kept or copied its members.
    int alive = 0;
};

// Every member holds a plain pointer to its log and writes to it even while being destroyed, so
// the log must outlive the group. The tests declare the log before the group for this reason, as
// locals are destroyed in reverse order.
class RecordingMember : public lobject {
public:
    RecordingMember(MemberLog& log, std::string name, Location2 position = {}, LayerID layer = 0)
        : mLog(&log), mName(std::move(name)), mPosition(position), mLayer(layer)
    {
        ++mLog->alive;
    }
    // A copy shares the log but adds an apostrophe to its name, so a copy of "a" answers as "a'"
    // and can be told from its source. It has to count itself as alive, because its destructor
    // will lower the count like any other.
    RecordingMember(const RecordingMember& other)
        : lobject(other), mLog(other.mLog), mName(other.mName + "'"), mPosition(other.mPosition),
          mLayer(other.mLayer), mCopyable(other.mCopyable)
    {
        ++mLog->alive;
    }
    ~RecordingMember() override { --mLog->alive; }

    void setCopyable(bool copyable) { mCopyable = copyable; }
    const std::string& name() const { return mName; }

    // Unlike cloneForPlan, this leaves no entry in the log; the copy is recognised by its changed
    // name instead.
    lobject* clone() const override { return new RecordingMember(*this); }
    // Notes only whether an object was passed, not which one.
    lobject* cloneForPlan(const lobject* other) const override
    {
        note("cloneForPlan", other == nullptr ? "null" : "object");
        return new RecordingMember(*this);
    }
    Location2 getPosition() const override { return mPosition; }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    // The view is not used, so a null view is fine for these members. The box grows by a single
    // point, the position.
    void addToBounds(TovelView*, BoundingBox& box) const override
    {
        note("addToBounds");
        box.extendXY(mPosition);
    }
    void drawObject(drawingContext&) override { note("drawObject"); }
    void move(const Location3& offset) override
    {
        // Offsets are cut to whole numbers to keep the expected text simple: (3, -4, 0) is noted
        // as "3,-4". The z part is not written down.
        note("move", std::to_string(int(offset.x)) + "," + std::to_string(int(offset.y)));
    }
    int32_t update(int32_t flags) override
    {
        note("update", std::to_string(flags));
        // A nonzero answer, so that a group which returned its members' result instead of its own
        // 0 would be noticed.
        return 9;
    }
    void updateMaterialFromOwner() override { note("updateMaterialFromOwner"); }
    void detach() override { note("detach"); }
    void setLayerNumber(int16_t layer) override { note("setLayerNumber", std::to_string(layer)); }
    void moveToPlan(basePlan*, basePlan*) override { note("moveToPlan"); }
    bool canCopyInto(const TovelView&) const override
    {
        note("canCopyInto");
        return mCopyable;
    }

private:
    // Builds entries such as "a:update(6)", or "a:detach" without brackets when the argument is
    // empty. It is const because several of the noted operations are const; the log is reached
    // through a pointer and can still be changed.
    void note(const std::string& call, const std::string& argument = {}) const
    {
        mLog->calls.push_back(mName + ":" + call + (argument.empty() ? "" : "(" + argument + ")"));
    }

    MemberLog* mLog;
    std::string mName;
    Location2 mPosition;
    LayerID mLayer;
    bool mCopyable = true;
};

// A line that belongs to another object.
class OwnedLine : public Line {
public:
    // The owner is only pointed to, never deleted here, and must stay alive while the line is
    // asked for it.
    explicit OwnedLine(lobject* owner) : mOwner(owner) {}
    lobject* getOwner() const override { return mOwner; }

private:
    lobject* mOwner;
};

// Gives the kind numbers in member order. An empty slot becomes 0 instead of being skipped, so its
// place in the group is checked too.
std::vector<int16_t> memberKinds(const Group& group)
{
    std::vector<int16_t> kinds;
    for (const lobject* member : group.getMembers()) {
        kinds.push_back(member == nullptr ? int16_t(0) : member->which());
    }
    return kinds;
}

} // namespace

TEST(Group, Kind)
{
    Group group;
    EXPECT_EQ(group.which(), 258);
    EXPECT_EQ(group.getRecordType(), 258);
    EXPECT_EQ(group.getTypeName(), "Object Group");
    EXPECT_TRUE(group.isManagedObject());
    // The factory returns a plain pointer, which is owned here at once so that a failed
    // expectation cannot leak it.
    std::unique_ptr<lobject> built(createObject(258, nullptr));
    EXPECT_NE(dynamic_cast<Group*>(built.get()), nullptr);
}

TEST(Group, PositionIsTheAverageOfTheMembers)
{
    struct Case {
        std::vector<Location2> members;
        Location2 position;
    };
    // Each coordinate is averaged on its own: for the last case x is (-3 + 3 + 6) / 3 = 2 and y is
    // (6 + 0 + 3) / 3 = 3. A group with no members answers the origin, so the division by the
    // member count must not be reached with zero.
    const Case cases[] = {
        {{}, {0, 0}},
        {{{0, 0}, {10, 4}}, {5, 2}},
        {{{7.5, -2}}, {7.5, -2}},
        {{{-3, 6}, {3, 0}, {6, 3}}, {2, 3}},
    };
    for (const Case& c : cases) {
        MemberLog log;
        Group group;
        for (const Location2& p : c.members) {
            group.addMember(std::make_unique<RecordingMember>(log, "m", p));
        }
        EXPECT_EQ(group.getPosition(), c.position) << c.members.size();
    }
}

TEST(Group, OperationsArePassedToEveryMember)
{
    TovelView view;
    testing_support::PlainDrawingContext context;
    struct Case {
        const char* name;
        std::function<void(Group&)> operation;
        std::string call;  // what each member is asked
    };
    // The call text must match what RecordingMember::note builds, argument included. The lambdas
    // for update and the copy check also test the group's own answer: 0 although each member
    // returns 9, and true because members are copyable by default.
    const Case cases[] = {
        {"bounds",
         [&](Group& g) {
             BoundingBox box;
             g.addToBounds(&view, box);
         },
         "addToBounds"},
        {"draw", [&](Group& g) { g.drawObject(context); }, "drawObject"},
        {"move", [](Group& g) { g.move(Location3{3, -4, 0}); }, "move(3,-4)"},
        {"update", [](Group& g) { EXPECT_EQ(g.update(6), 0); }, "update(6)"},
        {"materials", [](Group& g) { g.updateMaterialFromOwner(); }, "updateMaterialFromOwner"},
        {"detach", [](Group& g) { g.detach(); }, "detach"},
        {"layout layer", [](Group& g) { g.setLayerNumber(4); }, "setLayerNumber(4)"},
        {"plan", [](Group& g) { g.moveToPlan(nullptr, nullptr); }, "moveToPlan"},
        {"copy check", [&](Group& g) { EXPECT_TRUE(g.canCopyInto(view)); }, "canCopyInto"},
    };
    for (const Case& c : cases) {
        // A new log and group for each case, so that the exact comparison below sees the entries
        // of one operation only.
        MemberLog log;
        Group group;
        group.addMember(std::make_unique<RecordingMember>(log, "a"));
        group.addMember(std::make_unique<RecordingMember>(log, "b"));
        c.operation(group);
        // A member moved to a plan is then detached from it: the group
        // alone holds it, so no list of the plan takes it in.
        const std::vector<std::string> expected =
            c.call == "moveToPlan" ? std::vector<std::string>{"a:moveToPlan", "a:detach", "b:moveToPlan", "b:detach"}
                                   : std::vector<std::string>{"a:" + c.call, "b:" + c.call};
        EXPECT_EQ(log.calls, expected) << c.name;
    }
}

TEST(Group, BoundsAndLayersAreTheMembers)
{
    MemberLog log;
    Group group;
    group.addMember(std::make_unique<RecordingMember>(log, "a", Location2(0, 0), -23));
    group.addMember(std::make_unique<RecordingMember>(log, "b", Location2(10, 4), 7));
    BoundingBox box;
    // Passing no view works because the recording members ignore it. The points (0, 0) and (10, 4)
    // span the expected box.
    group.addToBounds(nullptr, box);
    EXPECT_EQ(box.minX, 0.0);
    EXPECT_EQ(box.maxX, 10.0);
    EXPECT_EQ(box.maxY, 4.0);
    std::set<LayerID> layers;
    // The layers come from each member's getLayerId, which leaves no log entry. Negative numbers
    // are kept as they are.
    group.addToLayerList(layers);
    EXPECT_EQ(layers, (std::set<LayerID>{-23, 7}));
}

TEST(Group, CopiedIntoAViewWhenEveryMemberCanBe)
{
    struct Case {
        std::vector<bool> copyable;
        bool answer;
        size_t asked;  // members asked before the answer was known
    };
    // The question stops at the first refusal: for {true, false, true} the second member says no
    // and the third is never asked, giving two log entries. An empty group has nobody to refuse
    // and answers true.
    const Case cases[] = {
        {{}, true, 0},
        {{true, true}, true, 2},
        {{false, true}, false, 1},
        {{true, false, true}, false, 2},
    };
    TovelView view;
    for (const Case& c : cases) {
        MemberLog log;
        Group group;
        for (bool copyable : c.copyable) {
            auto member = std::make_unique<RecordingMember>(log, "m");
            // Must come before addMember, since the move leaves this pointer empty.
            member->setCopyable(copyable);
            group.addMember(std::move(member));
        }
        EXPECT_EQ(group.canCopyInto(view), c.answer) << c.copyable.size();
        EXPECT_EQ(log.calls.size(), c.asked) << c.copyable.size();
    }
}

TEST(Group, ClonesCopyTheMembers)
{
    MemberLog log;
    Document document;
    Group source;
    // Gives the source a manager and an id, which the checks on the copy's identity below depend
    // on.
    source.setDocument(document);
    source.addMember(std::make_unique<RecordingMember>(log, "a", Location2(0, 0)));
    source.addMember(std::make_unique<RecordingMember>(log, "b", Location2(10, 4)));
    {
        std::unique_ptr<lobject> copy(source.clone());
        auto& group = dynamic_cast<Group&>(*copy);
        ASSERT_EQ(group.getMembers().size(), 2u);
        EXPECT_EQ(dynamic_cast<RecordingMember&>(*group.getMembers()[0]).name(), "a'");
        EXPECT_EQ(dynamic_cast<RecordingMember&>(*group.getMembers()[1]).name(), "b'");
        EXPECT_EQ(group.getPosition(), Location2(5, 2));
        // Two source members and two copies. The copy is destroyed at the end of this block, which
        // brings the count back to two.
        EXPECT_EQ(log.alive, 4);
        // A copy of the identity: the same document, an id of its own.
        ASSERT_TRUE(group.hasManager());
        EXPECT_EQ(&group.getManager(), &source.getManager());
        EXPECT_NE(group.getID(), source.getID());
    }
    // Destroying the copy leaves the source's members.
    EXPECT_EQ(log.alive, 2);
    ASSERT_EQ(source.getMembers().size(), 2u);
    EXPECT_EQ(dynamic_cast<RecordingMember&>(*source.getMembers()[1]).name(), "b");

    // Plan copies: a new group of the members' plan copies.
    {
        // The log is still empty at this point, as clone and getPosition note nothing, so the
        // expected list holds just the two plan calls. In contrast to clone, the new group has no
        // manager.
        std::unique_ptr<lobject> copy(source.cloneForPlan(&source));
        auto& group = dynamic_cast<Group&>(*copy);
        EXPECT_EQ(group.getMembers().size(), 2u);
        EXPECT_FALSE(group.hasManager());
        const std::vector<std::string> expected = {"a:cloneForPlan(object)", "b:cloneForPlan(object)"};
        EXPECT_EQ(log.calls, expected);
    }
    EXPECT_EQ(log.alive, 2);
}

TEST(Group, StoredFormOfAnEmptyGroup)
{
    Group group;
    memoryBufferIOStream out;
    // Here write stores only the group's body, without the tag that writeObject puts before it, so
    // the first value in the stream is already the identity.
    group.write(out);
    memoryBufferIOStream in(out.bytes());
    EXPECT_EQ(in.readUInt32(), 0xFFFFFFFFu);  // no identity
    EXPECT_EQ(in.readInt32(), 0);              // no members
    // With nothing left over, the stored form of an empty group is exactly eight bytes: the
    // missing id and the count.
    EXPECT_EQ(in.remaining(), 0u);

    Group read;
    memoryBufferIOStream again(out.bytes());
    read.read(again);
    EXPECT_TRUE(read.getMembers().empty());
    EXPECT_EQ(read.getPosition(), Location2(0, 0));
    EXPECT_EQ(again.remaining(), 0u);
}

TEST(Group, RoundTripWithMembers)
{
    // Members of several kinds, an empty slot and a group inside the group,
    // on a file stream (with record lengths) and an undo stream.
    MessageModeGuard guard(kModeLogOnly);
    // Taken before any stream work and compared at the end, so a message reported while writing or
    // reading fails the test even when the objects come out right.
    const size_t reportsBefore = getMessagingSystem().recordCount();
    Document document;
    for (bool undo : {false, true}) {
        Group group;
        group.setDocument(document);
        group.addMember(std::make_unique<Line>());
        group.addMember(std::make_unique<Wall>());
        // An empty slot must survive the trip and keep its index, since the inner group is looked
        // up at index 3 afterwards.
        group.addMember(nullptr);
        auto inner = std::make_unique<Group>();
        inner->addMember(std::make_unique<Line>());
        group.addMember(std::move(inner));

        std::unique_ptr<memoryBufferIOStream> out = undo ? std::make_unique<memoryBufferIOStream>()
                                                   : std::make_unique<FileLikeStream>();
        // The compact setting changes how objects are stored, so writer and reader must be given
        // the same value before the first object passes through.
        out->setCompactObjects(undo);
        out->setDocument(&document);
        // Writes the tag as well as the body, which lets readObject below find out what kind of
        // object to make.
        group.writeObject(*out);

        std::unique_ptr<memoryBufferIOStream> in = undo ? std::make_unique<memoryBufferIOStream>(out->bytes())
                                                  : std::make_unique<FileLikeStream>(out->bytes());
        in->setCompactObjects(undo);
        in->setDocument(&document);
        std::unique_ptr<lobject> object(readObject(*in));
        EXPECT_EQ(in->remaining(), 0u) << undo;
        auto* read = dynamic_cast<Group*>(object.get());
        ASSERT_NE(read, nullptr) << undo;
        // The kinds in order are a line (31), a wall (6), the empty slot (0, from memberKinds) and
        // the inner group (258).
        EXPECT_EQ(memberKinds(*read), (std::vector<int16_t>{31, 6, 0, 258})) << undo;
        const auto* readInner = dynamic_cast<const Group*>(read->getMembers()[3]);
        ASSERT_NE(readInner, nullptr);
        EXPECT_EQ(memberKinds(*readInner), (std::vector<int16_t>{31})) << undo;
        ASSERT_TRUE(read->hasManager()) << undo;
        EXPECT_EQ(&read->getManager(), static_cast<managedDocument*>(&document)) << undo;
    }
    EXPECT_EQ(getMessagingSystem().recordCount(), reportsBefore);
}

TEST(Group, IdentityByVersion)
{
    // Up to version 1331 there is no identity: the group joins the stream's
    // document, when there is one.
    struct Case {
        int32_t version;
        bool withIdentity;  // the bytes hold an id
        bool withDocument;
        bool managed;
    };
    // The two cases at 1331 differ only in the document and show that it alone decides whether the
    // group gets a manager. From kVersionGroupIdentity on, the bytes start with an id.
    const Case cases[] = {
        {1331, false, true, true},
        {1331, false, false, false},
        {kVersionGroupIdentity, true, true, true},
        {kVersionNewest, true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        if (c.withIdentity) {
            appendInt32(bytes, 12);
        }
        appendInt32(bytes, 1);
        appendInt16(bytes, kTaggedObjectMarker);
        appendInt16(bytes, 258); // an empty group as the member
        // The inner group follows the same version rule as the outer one. The bytes are therefore
        // count, tag and inner count for 1331 (12 bytes), and 20 bytes once both groups store an
        // identity, here 12 outside and -1 for none inside.
        if (c.version >= kVersionGroupIdentity) {
            appendInt32(bytes, -1);
        }
        appendInt32(bytes, 0);
        memoryBufferIOStream in(bytes);
        // The version has to be set before reading, as it decides whether the first four bytes are
        // taken as an id or as the member count.
        in.setVersion(c.version);
        Document document;
        if (c.withDocument) {
            in.setDocument(&document);
        }
        Group group;
        group.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(memberKinds(group), (std::vector<int16_t>{258})) << c.version;
        EXPECT_EQ(group.hasManager(), c.managed) << c.version << " " << c.withDocument;
    }
}

TEST(Group, ReadingReplacesTheMembers)
{
    MemberLog log;
    Group group;
    group.addMember(std::make_unique<RecordingMember>(log, "a"));
    group.addMember(std::make_unique<RecordingMember>(log, "b"));
    std::vector<uint8_t> bytes;
    appendInt32(bytes, -1);
    appendInt32(bytes, 1);
    appendInt16(bytes, kTaggedObjectMarker);
    appendInt16(bytes, 258); // an empty group as the member: no identity, no members
    appendInt32(bytes, -1);
    appendInt32(bytes, 0);
    memoryBufferIOStream in(bytes);
    group.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    // Both earlier members are gone once read returns, while the group itself still exists:
    // reading destroys them and does not append to them.
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(memberKinds(group), (std::vector<int16_t>{258}));
}

TEST(Group, StoredCountsAreBounded)
{
    // A count the data cannot hold is refused before anything is made, and
    // the group keeps its members.
    for (int32_t count : {-1, 3, 0x7FFFFFFF}) {
        MemberLog log;
        Group group;
        group.addMember(std::make_unique<RecordingMember>(log, "a"));
        std::vector<uint8_t> bytes;
        appendInt32(bytes, -1);
        appendInt32(bytes, count);
        appendInt16(bytes, kTaggedObjectMarker);
        appendInt16(bytes, 31);
        memoryBufferIOStream in(bytes);
        // Stays -1 when read returns without throwing, so a count that is wrongly accepted shows
        // up in the comparison below.
        int code = -1;
        try {
            group.read(in);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData) << count;
        // The old member is neither destroyed nor replaced, which means the count is checked
        // before the group lets go of what it holds.
        EXPECT_EQ(log.alive, 1) << count;
        EXPECT_EQ(group.getMembers().size(), 1u) << count;
    }
}

// Lines are followed to their owner step by step until something that is not an owned line is
// reached; other objects, and a line without an owner, are their own answer.
TEST(GetObjectOwnerVisitor, OwnersAreFoundThroughLines)
{
    Wall wall;
    Group group;
    Line freeLine;
    OwnedLine wallLine(&wall);
    // A chain of two steps: this line leads to wallLine, which leads to the wall. The visitor has
    // to carry on past the first owner to answer the wall.
    OwnedLine lineOfLine(&wallLine);
    OwnedLine groupLine(&group);
    lobject plain;
    struct Case {
        const char* name;
        // Held as the base type, so accept has to pick the right visit through virtual dispatch.
        lobject& object;
        const lobject* owner;
    };
    const Case cases[] = {
        {"a plain object", plain, &plain},
        {"a wall", wall, &wall},
        {"a group", group, &group},
        {"a free line", freeLine, &freeLine},
        {"a line of a wall", wallLine, &wall},
        {"a line of a line of a wall", lineOfLine, &wall},
        {"a line of a group", groupLine, &group},
    };
    for (const Case& c : cases) {
        // A new visitor for each case, because the found owner is kept in it; it answers null
        // until an object has accepted it.
        GetObjectOwnerVisitor visitor;
        EXPECT_EQ(visitor.getOwner(), nullptr);
        EXPECT_TRUE(c.object.accept(visitor)) << c.name;
        EXPECT_EQ(visitor.getOwner(), c.owner) << c.name;
    }
}
