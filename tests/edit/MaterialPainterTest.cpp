// The material painter on the faces of a floor's 3D model: component mode
// sets the part the face shows, blending a colour over a texture makes a
// named painted material, the default-material marker clears the part,
// faces that cannot be painted are refused with their message, and the
// eyedropper's material is painted as the very number it was picked as.
// Material replacement over an object's parts, as the scopes run it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cabinets/cabinet.h"
#include "common/WallHeights.h"
#include "edit/MaterialPainterBehavior.h"
#include "edit/PaintLikeMaterialLayer.h"
#include "edit/PainterSettings.h"
#include "error/MessagingTestSupport.h"
#include "materials/matDesc.h"
#include "materials/wallRoomObject.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// 0x8000 is 32768, one past the top of int16_t, so the cast is spelled out and the constant holds
// -32768. Part and face material fields here are int16_t, and both use this value for no material
// of their own.
constexpr int16_t kNone = static_cast<int16_t>(0x8000);

// The painter's settings as a test leaves them.
struct PainterSettingsGuard {
    // Reads both settings before a test body can change them. They sit behind free functions
    // rather than in the test's document, so without the guard one test's scope or blending would
    // carry over into the next.
    PainterSettingsGuard() : scope(getCurrentScopeCommand()), blend(isBlendingColors()) {}
    ~PainterSettingsGuard()
    {
        setCurrentScopeCommand(scope);
        // Blending can only be flipped, not set, so the current state is compared first. An
        // unconditional toggle would invert a setting the test had left alone.
        if (isBlendingColors() != blend) {
            toggleBlendColors();
        }
        // The painter's material is not saved by the constructor. It always ends as null, whatever
        // it was before the test.
        setPainterMaterial(nullptr);
    }
    void setBlend(bool on)
    {
        if (isBlendingColors() != on) {
            toggleBlendColors();
        }
    }
    int32_t scope;
    bool blend;
};

// A room of four walls 96 high; their outsides (side 1) show Brick, a
// textured material, their insides (side 0) Stucco.
struct PaintedHouse : rooms_test::WallPlan {
    // Declared ahead of the other members, so it is constructed before the constructor body runs
    // and destroyed after them.
    PainterSettingsGuard settings;
    std::vector<Wall*> walls;
    int16_t stucco = 0;
    int16_t brick = 0;
    int16_t blue = 0;

    PaintedHouse()
    {
        // Materials are registered first because the walls below store the returned numbers. None
        // of the three numbers is usable before this point.
        stucco = addMaterial("Stucco", {200, 200, 190}, "");
        brick = addMaterial("Brick", {150, 60, 40}, "brick.jpg");
        blue = addMaterial("Blue", {0, 0, 255}, "");
        walls = loop({{0, 0}, {240, 0}, {240, 180}, {0, 180}});
        for (Wall* each : walls) {
            testing_support::setWallHeights(*each, 0.0, 96.0);
            // Part numbers run one ahead of side numbers: side 0 is part 1 and side 1 is part 2.
            // The tests pair wallFace(0) with getMaterialNumber(1) and wallFace(1) with
            // getMaterialNumber(2).
            each->setMaterialNumber(1, stucco);
            each->setMaterialNumber(2, brick);
        }
        // Rooms are rebuilt once the walls have heights and materials, and before the model is
        // built. The room-mode and replacement tests rely on the result: walls linked to rooms,
        // and a room to be found inside the loop.
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewestForTests);
        rebuildModel();
    }
    genPlanInfo& info() { return *document.getGenInfo(); }
    // Makes a material without adding it to the document, so a test can also paint with one the
    // document has no number for. An empty texture name skips setTexture, which leaves a plain
    // colour.
    static std::shared_ptr<matDesc> material(const std::string& name, rgbColor colour, const std::string& texture)
    {
        auto made = std::make_shared<matDesc>();
        made->setName(name);
        made->setColour(colour);
        if (!texture.empty()) {
            made->setTexture(texture, false);
        }
        return made;
    }
    int16_t addMaterial(const std::string& name, rgbColor colour, const std::string& texture)
    {
        return info().addMatDesc(material(name, colour, texture));
    }
    // Puts a newly built model in place of the floor's former one. A face keeps the material index
    // it was built with, so paint shows only after this call, and Face pointers taken earlier
    // belong to the former model and must be fetched again.
    plan3D& rebuildModel()
    {
        floor->setPlan3D(std::make_shared<plan3D>(floor, floor->getGenInfo()));
        floor->getPlan3D()->build(nullptr);
        return *floor->getPlan3D();
    }
    // A face of the first wall on a side, as the model built it.
    Face* wallFace(int16_t side)
    {
        // Goes from face to owner, since a face does not name its wall. The cast yields null for
        // owners of another type and for faces without an owner, and those are passed over. The
        // first match is returned as a pointer the model still owns, or null when no face fits.
        plan3D& model = *floor->getPlan3D();
        for (const auto& face : model.getFaces()) {
            const auto* surface = dynamic_cast<const wallRoomObject*>(model.findFaceOwner(*face));
            if (surface != nullptr && surface->getWall() == walls[0] && surface->getSide() == side) {
                return face.get();
            }
        }
        return nullptr;
    }
    std::string nameOf(int16_t number) const
    {
        // An unknown number gives "(none)", so a failed comparison prints a readable name instead
        // of dereferencing null.
        const matDesc* found = document.getGenInfo()->getMatDesc(number);
        return found != nullptr ? found->getName() : std::string("(none)");
    }
};

} // namespace

TEST(MaterialPainter, ComponentModeSetsThePartTheFaceShowsAndPlainOverPlainReplaces)
{
    PaintedHouse house;
    setCurrentScopeCommand(kPainterComponentScope);
    const int32_t materials = house.info().getMaterialCount();
    Face* inside = house.wallFace(0);
    ASSERT_NE(inside, nullptr);
    // Checks the starting point: the face must show the plain Stucco, or the later checks would
    // not be about plain paint over a plain material.
    ASSERT_EQ(inside->mMaterialIndex, house.stucco);
    FacePainter painter(house.document, house.info().getDefaultMaterial(house.blue));
    ASSERT_TRUE(painter.paintFace(*inside));
    EXPECT_EQ(house.walls[0]->getMaterialNumber(1), house.blue) << "the inside is the wall's part 1";
    EXPECT_EQ(house.walls[0]->getMaterialNumber(2), house.brick) << "the outside is left alone";
    EXPECT_EQ(house.walls[1]->getMaterialNumber(1), house.stucco) << "component mode paints one wall";
    EXPECT_EQ(house.info().getMaterialCount(), materials) << "a plain colour over a plain one adds no material";

    // The rebuilt model shows the paint.
    house.rebuildModel();
    ASSERT_NE(house.wallFace(0), nullptr);
    EXPECT_EQ(house.wallFace(0)->mMaterialIndex, house.blue);
}

TEST(MaterialPainter, BlendingAColourOverATextureMakesOnePaintedMaterialPerClickNamedOnce)
{
    PaintedHouse house;
    house.settings.setBlend(true);
    setCurrentScopeCommand(kPainterComponentScope);
    const std::shared_ptr<matDesc> blue = house.info().getDefaultMaterial(house.blue);
    FacePainter painter(house.document, blue);
    ASSERT_TRUE(painter.paintFace(*house.wallFace(1)));
    // The part now holds a number of its own for the blend. Brick keeps its number, so the other
    // walls that use it are unaffected.
    const int16_t painted = house.walls[0]->getMaterialNumber(2);
    EXPECT_NE(painted, house.brick);
    EXPECT_EQ(house.nameOf(painted), "Brick--PAINTED: Blue");
    const matDesc* blended = house.info().getMatDesc(painted);
    ASSERT_NE(blended, nullptr);
    EXPECT_TRUE(blended->blendsColourAndTexture());
    EXPECT_FALSE(blended->hasNoTexture()) << "the texture stays";
    EXPECT_EQ(blended->getColour(), blue->getColour());

    // Without a rebuild the face would still carry the index of plain Brick, and the second click
    // would not be painting over an already painted material.
    house.rebuildModel();
    FacePainter again(house.document, PaintedHouse::material("Red", {255, 0, 0}, ""));
    ASSERT_TRUE(again.paintFace(*house.wallFace(1)));
    // The suffix is replaced, not appended: Red over "Brick--PAINTED: Blue" gives "Brick--PAINTED:
    // Red", so repeated painting does not make the name grow.
    EXPECT_EQ(house.nameOf(house.walls[0]->getMaterialNumber(2)), "Brick--PAINTED: Red");

    // Without blending, the colour replaces the texture.
    house.settings.setBlend(false);
    house.rebuildModel();
    FacePainter replacing(house.document, blue);
    ASSERT_TRUE(replacing.paintFace(*house.wallFace(1)));
    // The part takes Blue's existing number, not that of a copy, even though the face was showing
    // a blended material.
    EXPECT_EQ(house.walls[0]->getMaterialNumber(2), house.blue);
}

TEST(MaterialPainter, TheDefaultMaterialClearsThePartAndAddsNoMaterial)
{
    PaintedHouse house;
    setCurrentScopeCommand(kPainterComponentScope);
    const int32_t materials = house.info().getMaterialCount();
    FacePainter painter(house.document, getPainterNoMaterial());
    ASSERT_TRUE(painter.paintFace(*house.wallFace(0)));
    // The value is compared as plain 0x8000, not as kNone: getWallMaterial reports the cleared
    // part as positive 32768, which would not equal -32768.
    EXPECT_EQ(house.walls[0]->getWallMaterial(1), 0x8000);
    EXPECT_EQ(house.info().getMaterialCount(), materials);
}

TEST(MaterialPainter, AWallSideTheWallOwnsIsPaintedThroughItsRoomInRoomModeOnly)
{
    // In object mode the wall is the target, and a wall that bounds rooms
    // lists none of its sides among its own parts.
    PaintedHouse house;
    setCurrentScopeCommand(23441);
    FacePainter painter(house.document, house.info().getDefaultMaterial(house.blue));
    // The call succeeds although no wall changes, so a true result means the face was accepted,
    // not that some part took the paint.
    ASSERT_TRUE(painter.paintFace(*house.wallFace(0)));
    for (size_t i = 0; i < house.walls.size(); ++i) {
        EXPECT_EQ(house.walls[i]->getMaterialNumber(1), house.stucco) << "wall " << i;
    }
    // In room mode the room beside the face repaints every side it shows
    // in the old material.
    setCurrentScopeCommand(23442);
    // No rebuild is needed before this click: the object-mode click changed no material, so the
    // model's faces still show Stucco.
    FacePainter inRoom(house.document, house.info().getDefaultMaterial(house.blue));
    ASSERT_TRUE(inRoom.paintFace(*house.wallFace(0)));
    for (size_t i = 0; i < house.walls.size(); ++i) {
        EXPECT_EQ(house.walls[i]->getMaterialNumber(1), house.blue) << "wall " << i;
        EXPECT_EQ(house.walls[i]->getMaterialNumber(2), house.brick) << "wall " << i;
    }
}

TEST(MaterialPainter, FacesThatCannotBePaintedAreRefusedWithTheirMessage)
{
    PaintedHouse house;
    setCurrentScopeCommand(kPainterComponentScope);
    // Set before the first refusal, so that added() returns just the messages this test causes.
    HistoryMark mark;
    FacePainter painter(house.document, house.info().getDefaultMaterial(house.blue));
    Face floorCover(3);
    floorCover.mKind = 79;
    floorCover.mFloor = 1;
    EXPECT_FALSE(painter.paintFace(floorCover));
    Face ownerless(3);
    // This face has a kind and a material, but it was made by hand and not by the model, so no
    // owner can be found for it. That gives a different message code from the face of kind 79
    // above.
    ownerless.mKind = 2;
    ownerless.mFloor = 1;
    ownerless.mMaterialIndex = house.stucco;
    EXPECT_FALSE(painter.paintFace(ownerless));
    const std::vector<MessageRecord> reported = mark.added();
    // Stops the test unless exactly two messages came, which keeps the indexing below in range.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].code, 272032100);
    EXPECT_EQ(reported[1].code, 272032101);
    EXPECT_EQ(house.walls[0]->getMaterialNumber(1), house.stucco);
}

TEST(MaterialPainter, TheWallTypeQuestionIsAskedOncePerActivation)
{
    PaintedHouse house;
    ScriptedAnswers answers;
    answers.dialogAnswer = kAnswerNo;
    // Puts messages into dialog mode, so the question reaches the scripted answers and is recorded
    // in answers.dialogs.
    MessageModeGuard asking(kModeDialog);
    FacePainter painter(house.document, getPainterNoMaterial());
    EXPECT_FALSE(painter.askWallTypeChange());
    // The painter keeps its first answer: the second call returns false again and the dialog count
    // stays at one.
    EXPECT_FALSE(painter.askWallTypeChange());
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].code, 272032298);
    answers.dialogAnswer = kAnswerYes;
    // The answer belongs to the painter object, so a new one asks afresh. Its two calls add one
    // dialog, which makes two in total.
    FacePainter next(house.document, getPainterNoMaterial());
    EXPECT_TRUE(next.askWallTypeChange());
    EXPECT_TRUE(next.askWallTypeChange());
    EXPECT_EQ(answers.dialogs.size(), 2u);
}

TEST(MaterialPainter, OnlyFacesWithAMaterialThatAreNoPicturesAndStillShownArePicked)
{
    // A face that passes every condition. Each variant below copies it and changes one thing, so a
    // refusal can be traced to that change alone.
    Face face(3);
    face.mKind = 51;
    face.mMaterialIndex = 4;
    EXPECT_TRUE(FacePainter::isPickable(face));
    for (const uint32_t kind : {90u, 113u}) {
        Face picture = face;
        picture.mKind = kind;
        EXPECT_FALSE(FacePainter::isPickable(picture)) << kind;
    }
    Face bare = face;
    bare.mMaterialIndex = kNone;
    EXPECT_FALSE(FacePainter::isPickable(bare));
    Face deleted = face;
    deleted.setFlag(Face::kDeletedInView, 1);
    EXPECT_FALSE(FacePainter::isPickable(deleted));
}

TEST(MaterialPainter, AMaterialTakenUpByTheEyedropperIsPaintedAsTheSameNumber)
{
    PaintedHouse house;
    setCurrentScopeCommand(kPainterComponentScope);
    const int32_t materials = house.info().getMaterialCount();
    // What the eyedropper takes up from an outside face.
    const std::shared_ptr<matDesc> picked = house.info().getDefaultMaterial(house.wallFace(1)->mMaterialIndex);
    ASSERT_NE(picked, nullptr);
    // Blending is switched on so that the unchanged material count means something: the paint has
    // a texture, and even then Brick's own number is used.
    house.settings.setBlend(true);
    FacePainter painter(house.document, picked);
    ASSERT_TRUE(painter.paintFace(*house.wallFace(0)));
    EXPECT_EQ(house.walls[0]->getMaterialNumber(1), house.brick);
    EXPECT_EQ(house.info().getMaterialCount(), materials) << "a textured paint never blends";
    EXPECT_EQ(FacePainter::materialNameOf(house.document, *house.wallFace(1)), "Brick");
}

TEST(MaterialPainter, OnAnAutomaticRoofComponentModePaintsTheRoofDefaultsAndNoRoofPlane)
{
    PaintedHouse house;
    setCurrentScopeCommand(kPainterComponentScope);
    const int16_t shingles = house.addMaterial("Shingles", {90, 90, 90}, "");
    // The defaults are set before the roofs are made, so that the roof faces show Shingles, as is
    // asserted before painting.
    for (const int kind : {2, 8, 22, 23, 24}) {
        house.info().setDefaultMaterialNumber(kind, shingles);
    }
    house.document.makeAllRoofs(Document::kRoofQuiet);
    roofParms& defaults = house.document.getRoofParms();
    // The flag is OR-ed into the existing word, which keeps the other roof flags as they were.
    defaults.setFlagWord(defaults.getFlagWord() | roofParms::kAutoRebuildRoofs);
    // The materials of the roof planes and of the roof defaults, in order.
    const auto materials = [&]() {
        std::vector<int16_t> planes;
        SparsePtrArray<lobject*>& objects = house.floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            // Objects of other types and empty slots give null here and are skipped. The numbers
            // are read afresh on each call, so calling the lambda before and after painting gives
            // two snapshots that compare part by part.
            if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i))) {
                for (int32_t part = 0; part < plane->numMaterialParts(); ++part) {
                    planes.push_back(plane->getMaterialNumber(part));
                }
            }
        }
        return planes;
    };
    plan3D& model = house.rebuildModel();
    Face* roofFace = nullptr;
    for (const auto& face : model.getFaces()) {
        if (face->mKind >= 70 && face->mKind <= 73 && FacePainter::isPickable(*face)) {
            roofFace = face.get();
            break;
        }
    }
    ASSERT_NE(roofFace, nullptr) << "the model shows no roof face";
    ASSERT_EQ(roofFace->mMaterialIndex, shingles);
    const std::vector<int16_t> planesBefore = materials();
    FacePainter painter(house.document, house.info().getDefaultMaterial(house.blue));
    ASSERT_TRUE(painter.paintFace(*roofFace));
    int painted = 0;
    for (int32_t index = 0; index < defaults.numMaterialParts(); ++index) {
        // Counts the default parts that turned Blue. One is enough for the test, which does not
        // fix how many parts a roof face stands for.
        painted += defaults.getMaterialNumber(index) == house.blue ? 1 : 0;
    }
    EXPECT_GT(painted, 0) << "the roof defaults kept their materials";
    EXPECT_EQ(materials(), planesBefore) << "a roof plane took the paint";
}

// --- Replacement -------------------------------------------------------------------------------

namespace {

// An object of two material parts: part 0 unset with a default, part 1 its
// own.
class TwoParts : public lobject {
public:
    int32_t numMaterialParts() const override { return 2; }
    int16_t getMaterialNumber(int32_t part) const override { return numbers[part]; }
    // The part indexes the array unchecked, so callers must stay within 0 and 1, as
    // numMaterialParts promises.
    void setMaterialNumber(int32_t part, int16_t number) override { numbers[part] = number; }
    int16_t getDefaultMaterialNumber(int32_t part) const override { return part == 0 ? 7 : 9; }
    // Counts calls so that a test can tell whether a replacement updated the object.
    int32_t update(int32_t) override
    {
        ++updates;
        return 0;
    }
    int16_t numbers[2] = {kNone, 9};
    int updates = 0;
};

} // namespace

TEST(MaterialReplacement, AnUnsetPartWhoseDefaultIsTheOldMaterialTakesTheNewOne)
{
    TwoParts object;
    // Old material 7, new 12: part 0 is unset and its default is 7, so it matches and gets 12 as
    // its own number. Part 1 holds 9 and is passed over.
    EXPECT_TRUE(PaintLikeMaterialLayer({}, nullptr, 7, 12)(object));
    EXPECT_EQ(object.numbers[0], 12);
    EXPECT_EQ(object.numbers[1], 9);
    EXPECT_EQ(object.updates, 1);
    // Part 0 now holds 12, so only part 1, with its own 9, matches and becomes 13. The parts are
    // then 12 and 13, and the next call, looking for 40, finds nothing.
    EXPECT_TRUE(PaintLikeMaterialLayer({}, nullptr, 9, 13)(object));
    EXPECT_EQ(object.numbers[1], 13);
    EXPECT_FALSE(PaintLikeMaterialLayer({}, nullptr, 40, 13)(object)) << "nothing shows the old material";
    EXPECT_EQ(object.updates, 2) << "an unchanged object is not updated";
}

TEST(MaterialReplacement, EachKindOfObjectListsItsOwnParts)
{
    rooms_test::WallPlan plan;
    // Two separate walls enclose no room, so each lists its own parts, unlike the room-bounding
    // walls of PaintedHouse.
    Wall* free = plan.wall({0, 0}, {100, 0});
    Wall* railing = plan.wall({0, 50}, {100, 50});
    railing->setRailing(true);
    Roof roofPlane;
    Roof ceiling;
    ceiling.setRoofFlags(Roof::kCeilingPlane);
    Roof* hole = new Roof();
    // Being contained in another roof is what sets this one apart: it lists parts 7 and 8 instead
    // of the plane's 4, 5, 6, 10 and 11.
    ASSERT_TRUE(roofPlane.addContained(hole, true));
    cabinet singleMaterial;
    singleMaterial.setKind(4);
    TwoParts other;
    using Parts = std::vector<int32_t>;
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(*free), (Parts{1, 2}));
    // The vectors are compared in order, so a railing must list 1 and 2 first, then 0 and 3.
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(*railing), (Parts{1, 2, 0, 3}));
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(roofPlane), (Parts{4, 5, 6, 10, 11}));
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(ceiling), (Parts{6}));
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(*hole), (Parts{7, 8}));
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(singleMaterial), (Parts{1}));
    // An object of no special kind lists every part from 0 up to numMaterialParts, here 0 and 1.
    EXPECT_EQ(PaintLikeMaterialLayer::materialParts(other), (Parts{0, 1}));
}

TEST(MaterialReplacement, AWallBetweenRoomsIsPaintedOnlyThroughItsRoomsWallSides)
{
    PaintedHouse house;
    // Confirms the precondition: only a wall linked to rooms is expected to list no parts. With an
    // empty list the replacement has nothing to change and returns false.
    ASSERT_TRUE(house.walls[0]->hasRoomLinks());
    EXPECT_TRUE(PaintLikeMaterialLayer::materialParts(*house.walls[0]).empty());
    EXPECT_FALSE(PaintLikeMaterialLayer({}, &house.info(), static_cast<uint16_t>(house.stucco),
                                        static_cast<uint16_t>(house.blue))(*house.walls[0]));
    EXPECT_EQ(house.walls[0]->getMaterialNumber(1), house.stucco);

    // The room inside repaints the sides it shows; its own part 0 stays.
    room* inside = room::findAt(*house.floor, {120, 90});
    ASSERT_NE(inside, nullptr);
    // Read before the replacement so the room's own part can be compared afterwards: the new
    // material reaches the wall sides through the room without touching part 0.
    const int16_t ownFloor = inside->getMaterialNumber(0);
    EXPECT_TRUE(PaintLikeMaterialLayer({}, &house.info(), static_cast<uint16_t>(house.stucco),
                                       static_cast<uint16_t>(house.blue))(*inside));
    for (Wall* each : house.walls) {
        EXPECT_EQ(each->getMaterialNumber(1), house.blue);
        EXPECT_EQ(each->getMaterialNumber(2), house.brick);
    }
    EXPECT_EQ(inside->getMaterialNumber(0), ownFloor);
}
