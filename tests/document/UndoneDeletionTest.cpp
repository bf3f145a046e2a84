// A deletion taken back by Undo gives the plan back exactly as it was: the
// objects brought back keep the numbers they had, so the plan saves the same
// bytes as before the deletion, and the ties between objects (a window in its
// wall, a dimension on a wall) hold; Redo and Undo again do the same.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "common/JoinedWalls.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/UndoRedo.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "model/idManager.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace {

using testing_support::FileSettings;
using testing_support::HookGuard;
using testing_support::makePlanDocument;
using testing_support::OpenView;

// Four walls round a 240 by 160 rectangle joined at their corners, a window
// in the front wall, the room they enclose, a CAD line, a text and a
// dimension whose marks lie on the back wall.
struct SmallHouse {
    Wall* front = nullptr;
    Wall* back = nullptr;
};

SmallHouse buildSmallHouse(Document& document)
{
    SmallHouse house;
    plan* floor = document.getFloorPlan(1);
    const std::vector<Wall*> walls = testing_support::addFourJoinedWalls(document, 6.0);
    house.front = walls[0];
    house.back = walls[2];

    auto* window = new nwindow(&document);
    window->setPositionAlong(120.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    if (house.front->addOpening(window, Wall::kAddQuiet, false) != 0) {
        house.front->update(Wall::kUpdateInPlan);
    }
    floor->rebuildRooms(0, Document::kCurrentFileVersion);

    floor->addObject(new Line(pvector(Location2(300, 0), Location2(300, 100))));

    auto* text = new textObj(&document);
    text->setText("North side");
    text->initForPlan(floor, nullptr);
    floor->addObject(text);

    auto* dimension = new dimenLine(&document, nullptr);
    dimension->setBaseSegment(pvector(Location2(0, 200), Location2(240, 200)));
    dimension->setDimensionKind(dimenLine::kDimenManual);
    for (const double at : {0.0, 240.0}) {
        dimenMark mark;
        mark.kind = 4;
        mark.mPosition = at;
        mark.point = Location2(at, 163);
        mark.mMarkedObject.setObject(house.back);
        dimension->getMarks().push_back(mark);
    }
    floor->addObject(dimension);
    return house;
}

using testing_support::documentBytes;

// Where two byte strings first differ, for a failure message.
std::string whereTheyDiffer(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes, first difference at " +
           std::to_string(at);
}

// Each object of the table is held at its own id: no two entries share an
// object, and no object answers to an id other than its entry's.
void expectEveryObjectAtItsOwnID(Document& document)
{
    idManager& ids = document.getIDManager();
    std::vector<int> taken;
    ids.collectIDs(taken);
    std::set<const ManagedObject*> seen;
    for (const int id : taken) {
        const auto object = ids.findObject(simpleID(uint32_t(id)), idManager::untranslated);
        ASSERT_TRUE(object);
        EXPECT_TRUE(seen.insert(object.get()).second) << "one object at two ids, one of them " << id;
        EXPECT_EQ(object->getID().withoutFlag().value(), uint32_t(id)) << "the object at id " << id;
    }
}

// The number the object answers to; none for an object without one.
simpleID numberOf(const lobject& object)
{
    const auto* managed = dynamic_cast<const ManagedObject*>(&object);
    return managed != nullptr ? managed->getID().withoutFlag() : simpleID::none();
}

// How many objects the document's table holds.
size_t heldObjects(Document& document)
{
    std::vector<int> taken;
    document.getIDManager().collectIDs(taken);
    return taken.size();
}

template <class T>
T* firstOf(plan& floor)
{
    for (lobject* object : floor.getAnnotationList()) {
        if (auto* found = dynamic_cast<T*>(object)) {
            return found;
        }
    }
    return nullptr;
}

room* writtenRoom(plan& floor)
{
    for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
        if (room* found = floor.getRooms().getAt(i); found != nullptr && found->isWrittenAsRecord()) {
            return found;
        }
    }
    return nullptr;
}

// The wall of the floor whose line starts at the point.
Wall* wallStartingAt(plan& floor, const Location2& start)
{
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        Wall* wall = floor.getWalls().getAt(i);
        if (wall != nullptr && wall->getPVector().getStart() == start) {
            return wall;
        }
    }
    return nullptr;
}

Wall* backWall(plan& floor)
{
    return wallStartingAt(floor, Location2(240, 160));
}

Wall* frontWall(plan& floor)
{
    return wallStartingAt(floor, Location2(0, 0));
}

nwindow* windowOf(plan& floor)
{
    Wall* front = frontWall(floor);
    if (front == nullptr) {
        return nullptr;
    }
    for (lobject* opening : front->getOpeningList()) {
        if (auto* window = dynamic_cast<nwindow*>(opening)) {
            return window;
        }
    }
    return nullptr;
}

// Deletes the object of the floor as the Delete command does: out of its
// plan, kept alive in the document for whoever still refers to it.
void deleteThroughAnEdit(plan& floor, lobject& object)
{
    TovelView editing;
    editing.setBasePlanPtr(&floor);
    edit* controller = new edit(editing);
    controller->selectObjects({&object});
    const bool deleted = controller->deleteSelection(true, false);
    edit::destroy(controller);
    EXPECT_TRUE(deleted);
}

class UndoneDeletion : public ::testing::Test {
protected:
    UndoneDeletion() : mSettings("undone-deletion"), mDocument(std::make_unique<Document>()), mView(*mDocument)
    {
        // The house is saved and opened again, as the user meets a plan.
        const std::string path = mSettings.file("house.plan");
        {
            auto made = makePlanDocument();
            buildSmallHouse(*made);
            EXPECT_EQ(made->saveToFile(path, true), 0);
        }
        EXPECT_TRUE(mDocument->open(path, false));
        // The state as opened.
        processPostedUndoRedo();
    }

    Document& document() { return *mDocument; }
    plan* floor() { return mDocument->getFloorPlan(1); }
    TovelView& view() { return mView.view(); }

    // Deletes the object as the Delete command does, then the snapshot of
    // the edit.
    void deleteAsTheUserDoes(lobject& object)
    {
        deleteThroughAnEdit(*floor(), object);
        document().changedWithSnapshot();
    }
    void undo() { testing_support::undoNow(document(), view()); }
    void redo() { testing_support::redoNow(document(), view()); }

    FileSettings mSettings;
    HookGuard<UndoRedoPoster> mPoster{setUndoRedoPoster, [] {}};
    std::unique_ptr<Document> mDocument;
    OpenView mView;
};

struct HouseObject {
    const char* name;
    std::function<lobject*(plan&)> find;
};

// Each object of the house the cases look at, found again in each state.
const std::vector<HouseObject>& houseObjects()
{
    static const std::vector<HouseObject> objects = {
        {"the CAD line", [](plan& f) -> lobject* { return firstOf<Line>(f); }},
        {"the text", [](plan& f) -> lobject* { return firstOf<textObj>(f); }},
        {"the dimension", [](plan& f) -> lobject* { return firstOf<dimenLine>(f); }},
        {"the back wall", [](plan& f) -> lobject* { return backWall(f); }},
        {"the front wall and its window", [](plan& f) -> lobject* { return frontWall(f); }},
        {"the window", [](plan& f) -> lobject* { return windowOf(f); }},
        {"the room", [](plan& f) -> lobject* { return writtenRoom(f); }},
    };
    return objects;
}

// The number of each object of the house, by name; none for one not there.
std::map<std::string, uint32_t> houseIDs(plan& floor)
{
    std::map<std::string, uint32_t> ids;
    for (const HouseObject& object : houseObjects()) {
        const lobject* found = object.find(floor);
        ids[object.name] = found != nullptr ? numberOf(*found).value() : simpleID::none().value();
    }
    return ids;
}

TEST_F(UndoneDeletion, EachObjectDeletedAndUndoneGivesTheSameBytesIDsAndTies)
{
    // The objects deleted in turn: every one of the house but the room,
    // which follows its walls and is never deleted by itself.
    const std::vector<HouseObject> cases(houseObjects().begin(), houseObjects().end() - 1);
    const std::string before = documentBytes(document());
    const std::map<std::string, uint32_t> idsBefore = houseIDs(*floor());
    const size_t heldBefore = heldObjects(document());
    ASSERT_NE(windowOf(*floor()), nullptr) << "the window is not in its wall";
    ASSERT_NE(writtenRoom(*floor()), nullptr) << "the walls enclose no room";
    for (const HouseObject& c : cases) {
        SCOPED_TRACE(c.name);
        lobject* object = c.find(*floor());
        ASSERT_NE(object, nullptr);
        deleteAsTheUserDoes(*object);
        ASSERT_EQ(c.find(*floor()), nullptr) << "the deletion left it in the plan";
        EXPECT_FALSE(documentBytes(document()) == before) << "the deletion changed no byte";
        const std::map<std::string, uint32_t> idsDeleted = houseIDs(*floor());

        undo();
        ASSERT_NE(c.find(*floor()), nullptr) << "Undo did not bring it back";
        EXPECT_EQ(houseIDs(*floor()), idsBefore) << "brought back under other numbers";
        const std::string undone = documentBytes(document());
        EXPECT_TRUE(undone == before) << whereTheyDiffer(undone, before);
        expectEveryObjectAtItsOwnID(document());
        EXPECT_EQ(heldObjects(document()), heldBefore) << "what the deletion kept outlived the undone state";

        // The ties: the window in its wall, the dimension's marks on the back
        // wall.
        nwindow* window = windowOf(*floor());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getWall(), frontWall(*floor()));
        auto* dimension = firstOf<dimenLine>(*floor());
        ASSERT_NE(dimension, nullptr);
        ASSERT_EQ(dimension->getMarks().size(), 2u);
        for (const dimenMark& mark : dimension->getMarks()) {
            EXPECT_EQ(mark.mMarkedObject.getObject<Wall>().get(), backWall(*floor())) << "a mark lost its wall";
        }

        redo();
        EXPECT_EQ(c.find(*floor()), nullptr) << "Redo did not delete it again";
        EXPECT_EQ(houseIDs(*floor()), idsDeleted) << "Redo renumbered what the deletion left";
        expectEveryObjectAtItsOwnID(document());

        undo();
        EXPECT_EQ(houseIDs(*floor()), idsBefore) << "the second Undo brought it back under other numbers";
        const std::string undoneAgain = documentBytes(document());
        EXPECT_TRUE(undoneAgain == before) << whereTheyDiffer(undoneAgain, before);
        expectEveryObjectAtItsOwnID(document());
        EXPECT_EQ(heldObjects(document()), heldBefore);
    }
}


TEST_F(UndoneDeletion, AnObjectTakenOutOfItsPlanOtherwiseGivesItsNumberUpToTheOneUndoBringsBack)
{
    // The line and the text taken out of the plan without the Delete
    // command's bookkeeping, still alive in the document's table (the line
    // also held by someone else): the objects Undo reads back take their
    // numbers all the same, and the ones taken out move to free numbers.
    const std::string before = documentBytes(document());
    const std::map<std::string, uint32_t> idsBefore = houseIDs(*floor());
    Line* line = firstOf<Line>(*floor());
    auto* text = firstOf<textObj>(*floor());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(text, nullptr);
    const idManager::ObjectPointer heldLine =
        document().getIDManager().findObject(numberOf(*line), idManager::untranslated);
    for (lobject* object : {static_cast<lobject*>(line), static_cast<lobject*>(text)}) {
        object->detach();
        floor()->removeObject(object);
    }
    document().changedWithSnapshot();

    undo();
    EXPECT_EQ(houseIDs(*floor()), idsBefore);
    const std::string undone = documentBytes(document());
    EXPECT_TRUE(undone == before) << whereTheyDiffer(undone, before);
    expectEveryObjectAtItsOwnID(document());
    EXPECT_NE(firstOf<Line>(*floor()), line) << "the line read back is the one taken out";
    const auto* kept = dynamic_cast<const ManagedObject*>(heldLine.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->getID().withoutFlag().value(), idsBefore.at("the CAD line"))
        << "the line taken out kept the number of the one read back";

    redo();
    undo();
    const std::string undoneAgain = documentBytes(document());
    EXPECT_TRUE(undoneAgain == before) << whereTheyDiffer(undoneAgain, before);
    expectEveryObjectAtItsOwnID(document());
}


TEST_F(UndoneDeletion, ADeletedObjectThePlanTookBackLivesOnInItsPlan)
{
    // A deletion that the plan makes good again (as a room's ceiling comes
    // back when its room is rebuilt): the object kept for Undo is listed in
    // its floor once more, and the Undo after a later edit leaves it to its
    // floor rather than deleting it as one left out.
    Line* line = firstOf<Line>(*floor());
    ASSERT_NE(line, nullptr);
    const simpleID id = numberOf(*line);
    deleteThroughAnEdit(*floor(), *line);
    ASSERT_EQ(firstOf<Line>(*floor()), nullptr);
    floor()->addObject(line);
    document().changedWithSnapshot();
    floor()->addObject(new Line(pvector(Location2(400, 0), Location2(400, 50))));
    document().changedWithSnapshot();

    undo();
    Line* back = firstOf<Line>(*floor());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(numberOf(*back), id);
    EXPECT_EQ(back->getPvector().getStart(), Location2(300, 0));
    expectEveryObjectAtItsOwnID(document());
}


// A plan closed while deleted objects are still kept for Undo (deleted and
// never taken back): the document goes whole, with what the deletions kept,
// and reaches into nothing it has already let go of. Another plan opened
// afterwards is as it was saved.
struct ClosingCase {
    const char* name;
    std::vector<const char*> deleted;
    // The plan's window open while the objects are deleted, and gone before
    // the plan.
    bool viewOpen;
    // The plan emptied first, as when its last window closes, then deleted.
    bool emptiedFirst;
};

class ClosingAfterDeletion : public ::testing::Test {
protected:
    ClosingAfterDeletion() : mSettings("closing-after-deletion"), mPath(mSettings.file("house.plan"))
    {
        auto made = makePlanDocument();
        buildSmallHouse(*made);
        // A wall that stands alone, joined to no other and bounding no room.
        auto* lone = new Wall();
        lone->initFromLine(pvector(Location2(400, 0), Location2(400, 120)), WallVertexPtr(), WallVertexPtr(), 6.0,
                           made->getFloorPlan(1), 8);
        lone->setDocument(*made);
        lone->update(Wall::kUpdateInPlan);
        EXPECT_EQ(made->saveToFile(mPath, true), 0);
    }

    std::unique_ptr<Document> openHouse()
    {
        auto document = std::make_unique<Document>();
        EXPECT_TRUE(document->open(mPath, false));
        processPostedUndoRedo();
        return document;
    }

    FileSettings mSettings;
    HookGuard<UndoRedoPoster> mPoster{setUndoRedoPoster, [] {}};
    std::string mPath;
};

lobject* closingCaseObject(plan& floor, const std::string& name)
{
    if (name == "the lone wall") {
        return wallStartingAt(floor, Location2(400, 0));
    }
    for (const HouseObject& object : houseObjects()) {
        if (name == object.name) {
            return object.find(floor);
        }
    }
    return nullptr;
}

TEST_F(ClosingAfterDeletion, APlanClosedWithDeletionsKeptForUndoGoesWithWhatTheyKept)
{
    const std::vector<ClosingCase> cases = {
        {"a wall alone", {"the lone wall"}, false, false},
        {"a wall with a window", {"the front wall and its window"}, false, false},
        {"a room's wall", {"the back wall"}, false, false},
        {"a CAD line", {"the CAD line"}, false, false},
        {"a window, then its wall", {"the window", "the front wall and its window"}, false, false},
        {"two walls of the room, a text and a dimension",
         {"the back wall", "the front wall and its window", "the text", "the dimension"},
         false,
         false},
        {"a room's wall and a CAD line, the plan's window gone first", {"the back wall", "the CAD line"}, true, false},
        {"a wall alone, the plan emptied first", {"the lone wall"}, false, true},
        {"a room's wall and a wall with a window, the plan emptied as its window closes",
         {"the back wall", "the front wall and its window"},
         true,
         true},
    };
    const std::string saved = [this] {
        auto document = openHouse();
        return documentBytes(*document);
    }();
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = openHouse();
        std::vector<std::weak_ptr<ManagedObject>> kept;
        {
            std::unique_ptr<OpenView> window;
            if (c.viewOpen) {
                window = std::make_unique<OpenView>(*document);
            }
            for (const char* name : c.deleted) {
                lobject* object = closingCaseObject(*document->getFloorPlan(1), name);
                ASSERT_NE(object, nullptr) << name;
                // A window has no number of its own: it is kept with its
                // wall, or by the edit.
                const simpleID id = numberOf(*object);
                const auto held = id.isNone() ? idManager::ObjectPointer()
                                              : document->getIDManager().findObject(id, idManager::untranslated);
                deleteThroughAnEdit(*document->getFloorPlan(1), *object);
                document->changedWithSnapshot();
                ASSERT_EQ(closingCaseObject(*document->getFloorPlan(1), name), nullptr) << name;
                if (held) {
                    kept.push_back(held);
                }
            }
            for (const std::weak_ptr<ManagedObject>& object : kept) {
                ASSERT_FALSE(object.expired()) << "a deleted object was not kept for Undo";
            }
            if (c.emptiedFirst) {
                // As the program closes a plan's last window: the plan is
                // emptied while the window still shows it.
                document->release(true);
                for (const std::weak_ptr<ManagedObject>& object : kept) {
                    EXPECT_TRUE(object.expired()) << "a deleted object outlived the floors it came from";
                }
            }
            // Then the window goes, and the plan.
        }
        document.reset();
        for (const std::weak_ptr<ManagedObject>& object : kept) {
            EXPECT_TRUE(object.expired()) << "a deleted object outlived its plan";
        }
        // The program goes on with the next plan.
        auto next = openHouse();
        const std::string reopened = documentBytes(*next);
        EXPECT_TRUE(reopened == saved) << whereTheyDiffer(reopened, saved);
    }
}

} // namespace
