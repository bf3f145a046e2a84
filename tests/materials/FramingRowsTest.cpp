// Rows of floors, decks and framing members: the stock pieces, running
// lengths, posts and blocking runs of framing members, concrete members,
// fastening rows, trusses, floor board rows and roof edge rows, each worked
// out by hand from the member sizes (inches) and the data file entries.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matFloorAreaTotals.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "roof/trussDetails.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "text/textObj.h"
#include "wall/wallFrameSpec.h"

namespace {

// Kind flags as a mask over the member's flags, so that the cases below
// combine them in one field.
namespace K {
constexpr uint64_t bit(frameBox::Kind kind)
{
    return uint64_t(1) << static_cast<unsigned>(kind);
}
constexpr uint64_t kFloorMember = bit(frameBox::Kind::isFloor);
constexpr uint64_t kCeilingMember = bit(frameBox::Kind::isCeiling);
constexpr uint64_t kRoofMember = bit(frameBox::Kind::isRafter);
constexpr uint64_t kTruss = bit(frameBox::Kind::isTruss);
constexpr uint64_t kBlocking = bit(frameBox::Kind::isBlocking);
constexpr uint64_t kRimJoist = bit(frameBox::Kind::isRimJoist);
constexpr uint64_t kSillPlate = bit(frameBox::Kind::isSillPlate);
constexpr uint64_t kRidge = bit(frameBox::Kind::isRidge);
constexpr uint64_t kPlank = bit(frameBox::Kind::isPlank);
constexpr uint64_t kWallFraming = bit(frameBox::Kind::isWallFraming);
// The three kinds of wall framing: neither side, flush with side 0, flush
// with side 1.
constexpr uint64_t kWallFramingFirst = 0;
constexpr uint64_t kWallFramingSecond = bit(frameBox::Kind::atWallSide0);
constexpr uint64_t kWallFramingThird = bit(frameBox::Kind::atWallSide1);
} // namespace K

void setKinds(frameBox& member, uint64_t mask)
{
    for (size_t i = 0; i < frameBox::kKindCount; ++i) {
        member.setKind(static_cast<frameBox::Kind>(i), ((mask >> i) & 1U) != 0);
    }
}

frameBox::ConcreteInfo concrete(int16_t barSize, double barExtension, int16_t barCount, int16_t tieSize,
                                double tieHook, int16_t tieCount)
{
    frameBox::ConcreteInfo info;
    info.mainBarSize = barSize;
    info.mainBarExtension = barExtension;
    info.mainBarCount = barCount;
    info.tieBarSize = tieSize;
    info.tieHookLength = tieHook;
    info.tieCount = tieCount;
    return info;
}

constexpr int32_t kSubfloor = 5;
constexpr int32_t kFraming = 6;
constexpr int32_t kRoofing = 9;
constexpr int32_t kDecks = 25;

struct Member {
    uint64_t flags = 0;
    double width = 1.5;
    double depth = 9.25;
    double length = 156.0;
    uint8_t beamKind = 0;
    uint8_t postKind = 0;
};

// A document of three floors with plan settings and an empty framing
// hardware table.
class FramingRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.getGenInfo()->ensureWallFrameSpec();
        // The surface material of the platforms.
        auto oak = std::make_shared<matDesc>();
        oak->setName("Oak");
        oak->setNumber(3);
        oak->setMaterialType(matDesc::kTypeArea);
        mDocument.getGenInfo()->setDefaultMaterial(3, oak);
        for (int32_t floor = 0; floor < 3; ++floor) {
            mDocument.setFloorPlan(floor, std::make_unique<plan>(&mDocument));
        }
    }
    void TearDown() override { EXPECT_EQ(MatMgr::getDataFileUses(), 0); }

    plan& floor(int32_t number) { return *mDocument.getFloorPlan(number); }
    wallFrameSpec& hardware() { return *mDocument.getGenInfo()->getWallFrameSpec(); }

    template <class Kind = frameBox>
    Kind* add(plan& where, const Member& m)
    {
        auto* member = new Kind();
        setKinds(*member, m.flags);
        member->setWidth(m.width);
        member->setDepth(m.depth);
        member->setKind(frameBox::Kind::isBeam, m.beamKind != 0);
        member->setKind(frameBox::Kind::isPost, m.postKind != 0);
        member->setAxis(pvector(Location2(0.0, 0.0), Location2(m.length, 0.0)));
        where.getPicture().addObject(member);
        return member;
    }

    static void clearPicture(plan& where)
    {
        SparsePtrArray<lobject*>& objects = where.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            delete objects.getAt(i);
            objects.setAt(i, nullptr);
        }
    }

    // A closed rectangle from (x0, y0) to (x1, y1).
    static std::unique_ptr<polyLineS> rectangle(double x0, double y0, double x1, double y1)
    {
        auto area = std::make_unique<polyLineS>();
        area->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
        return area;
    }

    platForm* addPlatform(plan& where, double width, double depth, int16_t kind, int16_t thickness)
    {
        auto* platform = new platForm();
        platform->setFromPoints({{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}}, false, true);
        platform->setPlatKind(kind);
        platform->setThicknessSteps(thickness);
        platform->setMaterialNo(3);
        where.getPlatforms().setAt(where.getPlatforms().size(), platform);
        return platform;
    }

    Document mDocument;
};

const matRecord* findItem(const matList& list, int32_t category, int32_t item)
{
    for (const matRecord& row : list.rows(category)) {
        if (row.getItemNumber() == item) {
            return &row;
        }
    }
    return nullptr;
}

size_t allRows(const matList& list)
{
    size_t count = 0;
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        count += list.rows(category).size();
    }
    return count;
}

} // namespace

// One member each: which entry, size text, unit and amount its row gets.
TEST_F(FramingRows, MembersBecomePiecesRunningLengthsOrPosts)
{
    using F = frameBox;
    struct Case {
        const char* what;
        Member member;
        int32_t category;
        int32_t item;
        std::string description;
        std::string size;
        int8_t unitType;
        int32_t count;
    };
    const std::vector<Case> cases = {
        // 13 feet round up to the even 14; 1.5 and 9.25 inches are a 2x10.
        {"2x10 joist of 13 ft", {K::kFloorMember, 1.5, 9.25, 156.0}, kSubfloor, 1, "Floor joist - lumber",
         "2x10 x 14'", 0, 1},
        {"22-ft joist", {K::kFloorMember, 1.5, 9.25, 264.0}, kSubfloor, 1, "Floor joist - lumber", "2x10 x 22'", 0, 1},
        // Under 10 feet no stock piece: the running length in inches.
        {"8-ft joist", {K::kFloorMember, 1.5, 9.25, 96.0}, kSubfloor, 2, "Floor joist - lumber", "2x10", 11, 96},
        // Sill plates run by length however long they are.
        {"treated sill plate", {K::kFloorMember | K::kSillPlate, 1.5, 5.5, 144.0}, kSubfloor, 15,
         "Treated sill plate - lumber", "2x6", 11, 144},
        {"ceiling joist", {K::kCeilingMember, 1.5, 5.5, 160.0}, kSubfloor, 5, "Ceiling joist - lumber", "2x6 x 14'",
         0, 1},
        // A ridge counts as cut once: past 20 feet it runs by length.
        {"16-ft ridge", {K::kRoofMember | K::kRidge, 1.5, 11.25, 192.0}, kRoofing, 3, "Ridge board - lumber",
         "2x12 x 16'", 0, 1},
        {"26-ft ridge", {K::kRoofMember | K::kRidge, 1.5, 11.25, 312.0}, kRoofing, 4, "Ridge board - lumber", "2x12",
         11, 312},
        {"rafter", {K::kRoofMember, 1.5, 7.25, 200.0}, kRoofing, 1, "Rafter - lumber", "2x8 x 18'", 0, 1},
        {"roof beam", {K::kRoofMember, 3.5, 11.25, 216.0, 1}, kRoofing, 19, "Roof beam - lumber", "4x12 x 18'", 0, 1},
        {"other member", {0, 1.5, 3.5, 144.0}, kSubfloor, 7, "Framing member - lumber", "2x4 x 12'", 0, 1},
        // Deck planks never get the material's name; 1 inch rounds to 2.
        {"deck plank", {K::kFloorMember | K::kPlank, 1.0, 5.5, 120.0}, kSubfloor, 16, "Deck planking", "2x6", 11,
         120},
        // A short post: its height class from its depth, its length in inches.
        {"8-ft post", {0, 3.5, 3.5, 96.0, 0, 1}, kSubfloor, 20, "Post - lumber", "4x97 x 2'", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan& here = floor(0);
        add(here, c.member);
        matList list;
        list.addFramingRows(here, 0);
        const matRecord* row = findItem(list, c.category, c.item);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(allRows(list), 1u);
        EXPECT_EQ(row->getDescription(), c.description);
        EXPECT_EQ(row->getSize(), c.size);
        EXPECT_EQ(row->getUnitType(), c.unitType);
        EXPECT_EQ(row->getCount(), c.count);
        clearPicture(here);
    }
}

// An area that cuts more than 2 feet off a member turns it into a running
// length of what lies inside; less leaves the whole piece.
TEST_F(FramingRows, MembersCutByTheAreaRunByLength)
{
    struct Case {
        const char* what;
        double length;
        double areaEnd;
        int32_t item;
        std::string size;
        int32_t count;
    };
    const std::vector<Case> cases = {
        {"22 ft, 18 in outside", 264.0, 246.0, 1, "2x10 x 22'", 1},
        {"22 ft, 8 ft inside", 264.0, 96.0, 2, "2x10", 96},
        {"26 ft, 22 ft inside", 312.0, 264.0, 2, "2x10", 264},
        {"26 ft, all inside", 312.0, 400.0, 1, "2x10 x 26'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan& here = floor(0);
        clearPicture(here);
        frameBox* member = add(here, {K::kFloorMember, 1.5, 9.25, c.length});
        member->setAxis(pvector(Location2(0.0, 10.0), Location2(c.length, 10.0)));
        const auto area = rectangle(-12.0, 0.0, c.areaEnd, 20.0);
        matList list;
        list.setAreaPolyline(area.get());
        list.addFramingRows(here, 0);
        const matRecord* row = findItem(list, kSubfloor, c.item);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getSize(), c.size);
        EXPECT_EQ(row->getCount(), c.count);
        EXPECT_EQ(allRows(list), 1u);
    }
}

// Floor members, posts and planks under a deck's platform go to the decks
// category; ceiling and roof members stay where they are.
TEST_F(FramingRows, DeckMembersGoToDecks)
{
    plan& here = floor(0);
    auto* deck = new room();
    deck->setRoomType(4);
    here.getRooms().setAt(0, deck);
    auto* porch = new room();
    porch->setRoomType(3);
    here.getRooms().setAt(1, porch);
    addPlatform(here, 120.0, 120.0, platForm::kFloor, 16)->setRoomNo(0);
    addPlatform(here, 120.0, 120.0, platForm::kFloor, 16)->setRoomNo(1);

    struct Case {
        const char* what;
        uint64_t flags;
        int16_t platform;
        int32_t category;
        int32_t item;
    };
    const std::vector<Case> cases = {
        {"deck joist", K::kFloorMember, 0, kDecks, 1},
        {"joist of another room", K::kFloorMember, 1, kSubfloor, 1},
        {"joist of no platform", K::kFloorMember, -1, kSubfloor, 1},
        {"deck sill plate", K::kFloorMember | K::kSillPlate, 0, kDecks, 15},
        {"ceiling joist over a deck", K::kCeilingMember, 0, kSubfloor, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPicture(here);
        frameBox* member = add(here, {c.flags, 1.5, 9.25, 156.0});
        member->setPlatformIndex(c.platform);
        matList list;
        list.addFramingRows(here, 0);
        EXPECT_NE(findItem(list, c.category, c.item), nullptr);
        EXPECT_EQ(allRows(list), 1u);
    }
}

// Three blocks make four gaps, each a pair of pieces; the blocking run's
// fastening counts each block once more.
TEST_F(FramingRows, BlockingRunGivesAPairOfPiecesPerGap)
{
    plan& here = floor(0);
    auto* run = add<frameBlocking>(here, {K::kFloorMember | K::kBlocking, 1.5, 9.25, 120.0});
    run->setEntries({{20.0, 1.5}, {50.0, 1.5}, {90.0, 1.5}});
    hardware().setHardwareEntry(8, {1, 0, 0, 0, 0, 0, 1, 0});
    matList list;
    list.addFramingRows(here, 0);

    // Gaps 20.75, 30, 40 and 29.25 inches, each 1.5 longer and rounded.
    const std::vector<std::string> sizes = {"10 x 22\"", "10 x 32\"", "10 x 42\"", "10 x 31\""};
    std::vector<std::string> pieces;
    for (const matRecord& row : list.rows(kSubfloor)) {
        if (row.getItemNumber() == 11) {
            pieces.push_back(row.getSize());
            EXPECT_EQ(row.getCount(), 2);
            EXPECT_EQ(row.getDescription(), "Floor blocking");
        }
    }
    EXPECT_EQ(pieces, sizes);
    const matRecord* nails = findItem(list, kSubfloor, 21);
    ASSERT_NE(nails, nullptr);
    EXPECT_EQ(nails->getCount(), 4) << "one for the run and one per block";
    EXPECT_EQ(findItem(list, kSubfloor, 24), nullptr) << "blocking runs get no third item";
    EXPECT_EQ(allRows(list), 5u);
}

// A 12 x 12 inch concrete post 8 feet high: volume, forms, bars and ties,
// and nothing else, whatever the hardware table says.
TEST_F(FramingRows, ConcretePostAddsFourRowsAndNoFastening)
{
    for (int hardwareClass = 0; hardwareClass < wallFrameSpec::kHardwareClassCount; ++hardwareClass) {
        hardware().setHardwareEntry(hardwareClass, {3, 3, 3, 3, 0, 0, 1, 0});
    }
    plan& here = floor(0);
    frameBox* post = add(here, {0, 12.0, 12.0, 96.0, 0, 1});
    post->setMemberType(frameBox::kSolidConcrete);
    post->setConcrete(concrete(5, 24.0, 4, 3, 3.0, 8));
    matList list;
    list.addFramingRows(here, 0);

    ASSERT_EQ(list.rows(kFraming).size(), 4u);
    EXPECT_EQ(allRows(list), 4u);
    struct Expected {
        int32_t item;
        std::string description;
        std::string size;
        int8_t unitType;
        int32_t count;
    };
    const std::vector<Expected> expected = {
        // 12 x 12 x 96 cubic inches in hundredths of cubic yards: 29.6.
        {121, "Concrete post", "", 8, 30},
        // 2 x 12 x (12 + 96) square inches of forms: 18 square feet.
        {125, "Post forms", "", 5, 18},
        // (12 + 2 x 24) inches of each of 4 bars.
        {130, "Post rebar", "#5 bar", 11, 240},
        // 2 x (96 + 12) - 12 + 2 x 3 inches of each of 8 ties.
        {131, "Post ties", "#3 tie", 11, 1680},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const matRecord& row = list.rows(kFraming)[i];
        SCOPED_TRACE(expected[i].description);
        EXPECT_EQ(row.getItemNumber(), expected[i].item);
        EXPECT_EQ(row.getDescription(), expected[i].description);
        EXPECT_EQ(row.getSize(), expected[i].size);
        EXPECT_EQ(row.getUnitType(), expected[i].unitType);
        EXPECT_EQ(row.getCount(), expected[i].count);
    }
}

// Metric concrete: the section (millimetres) is taken in centimetres like
// the length, so that the volume counts hundredths of a cubic metre and the
// forms hundredths of a square metre.
TEST_F(FramingRows, MetricConcreteCountsCubicAndSquareMetres)
{
    const UnitSystemGuard metric(true);
    struct Case {
        const char* what;
        Member member;
        int32_t volumeItem;
        int32_t volume;
        int32_t formsItem;
        int32_t forms;
    };
    const std::vector<Case> cases = {
        // 20 x 30 cm, 4 m long: 0.24 cubic metres; sides and bottom
        // (2 x 30 + 20) x 400 square centimetres, 3.2 square metres.
        {"beam", {0, 20.0, 30.0, 400.0, 1, 0}, 120, 24, 124, 320},
        // 30 x 30 cm, 3 m: 0.27 cubic metres; 2 x 30 x (30 + 300) square
        // centimetres of forms, 1.98 square metres.
        {"post", {0, 30.0, 30.0, 300.0, 0, 1}, 121, 27, 125, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plan& here = floor(0);
        frameBox* member = add(here, c.member);
        member->setMemberType(frameBox::kSolidConcrete);
        matList list;
        list.addFramingRows(here, 0);
        const matRecord* volume = findItem(list, kFraming, c.volumeItem);
        const matRecord* forms = findItem(list, kFraming, c.formsItem);
        ASSERT_NE(volume, nullptr);
        ASSERT_NE(forms, nullptr);
        EXPECT_EQ(volume->getCount(), c.volume);
        EXPECT_EQ(forms->getCount(), c.forms);
        clearPicture(here);
    }
}

// The fastening rows of a member by its class: amounts per 16 feet and
// fixed amounts, the third item by its flag.
TEST_F(FramingRows, FasteningRowsFollowTheMembersClass)
{
    hardware().setHardwareEntry(0, {2, 1, 4, 0, 0, 0, 1, 0});
    hardware().setHardwareEntry(2, {0, 0, 2, 6, 0, 0, 0, 0});
    hardware().setHardwareEntry(5, {1, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        uint64_t flags;
        int32_t category;
        int32_t nails;
        int32_t anchors;
        int32_t adhesive;
    };
    const std::vector<Case> cases = {
        // 16 feet: one run of the per-length amounts.
        {"floor joist", K::kFloorMember, kSubfloor, 6, 1, 192},
        {"rafter", K::kRoofMember, kRoofing, 2, 6, 0},
        {"wall framing of the third kind", K::kWallFraming | K::kWallFramingThird, kFraming, 1, 0, 0},
        {"wall framing of the first kind", K::kWallFraming | K::kWallFramingFirst, kFraming, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameBox member;
        setKinds(member, c.flags);
        member.setAxis(pvector(Location2(0.0, 0.0), Location2(192.0, 0.0)));
        matList list;
        list.addWallRecords(member, floor(0));
        const matRecord* nails = findItem(list, c.category, 21);
        const matRecord* anchors = findItem(list, c.category, 22);
        const matRecord* adhesive = findItem(list, c.category, 24);
        EXPECT_EQ(nails == nullptr ? 0 : nails->getCount(), c.nails);
        EXPECT_EQ(anchors == nullptr ? 0 : anchors->getCount(), c.anchors);
        EXPECT_EQ(adhesive == nullptr ? 0 : adhesive->getCount(), c.adhesive);
        EXPECT_EQ(allRows(list), size_t(c.nails > 0) + size_t(c.anchors > 0) + size_t(c.adhesive > 0));
    }
}

TEST_F(FramingRows, MetricStockLengthsAreMillimetres)
{
    const UnitSystemGuard metric(true);
    plan& here = floor(0);
    // 3.8 x 23.5 cm, 360 cm long: the 12-foot class.
    add(here, {K::kFloorMember, 3.8, 23.5, 360.0});
    matList list;
    list.addFramingRows(here, 0);
    const matRecord* row = findItem(list, kSubfloor, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getSize(), "38x235 x 3600 mm");
}

// A truss takes its size from its truss detail's name up to the bracket.
TEST_F(FramingRows, TrussRowsAreNamedByTheFirstLabelOfTheirNumberInTheTrussDetail)
{
    // An ordinary detail first: only the first framing detail of floor 1
    // holds the labels.
    const auto detailWithTexts = [this](int32_t kind, const std::vector<std::string>& texts) {
        auto* detail = new cadDetail(&mDocument);
        detail->setKind(kind);
        for (const std::string& text : texts) {
            auto* label = new textObj(&mDocument);
            label->setText(text);
            detail->getPicture().addObject(label, -1, 0);
        }
        floor(1).addCadDetail(detail);
        return detail;
    };
    detailWithTexts(cadDetail::kOrdinaryKind, {"TR-8 (elsewhere)"});
    cadDetail* labels = detailWithTexts(cadDetail::kFramingKind,
                                        {"TRUSS 5", "TR-120 (Howe)", "tr-12 (attic)", "FTR-12", "TR-A", "TR-7"});
    plan& here = floor(0);
    frameBox* truss = add(here, {K::kTruss, 1.5, 3.5, 312.0});
    truss->setTrussSpecNumber(12);
    frameBox* unnamed = add(here, {K::kTruss, 1.5, 3.5, 312.0});
    unnamed->setTrussSpecNumber(8);

    matList list;
    EXPECT_EQ(list.addFramingRows(here, 0), matList::kFloorMembersSeen | matList::kTrussesSeen);
    ASSERT_EQ(list.rows(kRoofing).size(), 1u);
    const matRecord& row = list.rows(kRoofing)[0];
    EXPECT_EQ(row.getItemNumber(), 8);
    EXPECT_EQ(row.getDescription(), "Roof truss");
    EXPECT_EQ(row.getSize(), "tr-12 312\"");
    EXPECT_EQ(row.getCount(), 1);
    EXPECT_FALSE(list.addTrussRow(mDocument, *unnamed)) << "the other detail's label is not read";

    struct Case {
        int32_t number;
        const char* label;
    };
    const Case cases[] = {{12, "tr-12 (attic)"}, {7, "TR-7"}, {120, "TR-120 (Howe)"}, {5, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        const textObj* found = findTrussLabel(c.number, labels);
        if (c.label == nullptr) {
            EXPECT_EQ(found, nullptr) << c.number;
        } else {
            ASSERT_NE(found, nullptr) << c.number;
            EXPECT_EQ(found->getText(), c.label);
        }
    }

    testing_support::ReportWatch watch;
    EXPECT_EQ(findTrussLabel(7, nullptr), nullptr);
    EXPECT_EQ(watch.count("cD != NULL"), 1);
    // A plan without a truss detail lists its trusses unnamed, without a
    // failed check for each.
    floor(1).removeCadDetail(labels);
    delete labels;
    matList without;
    EXPECT_FALSE(without.addTrussRow(mDocument, *truss));
    EXPECT_EQ(watch.count("cD != NULL"), 1);
}

// A floor's roof and other members are listed with the floor above; its
// floor members with itself.
TEST_F(FramingRows, RoofMembersAreListedWithTheFloorAbove)
{
    add(floor(1), {K::kRoofMember, 1.5, 7.25, 200.0});
    add(floor(1), {K::kFloorMember, 1.5, 9.25, 156.0});
    matList first;
    EXPECT_EQ(first.addFloorRows(floor(1)), matList::kFloorMembersSeen);
    EXPECT_EQ(first.rows(kRoofing).size(), 0u);
    EXPECT_EQ(first.rows(kSubfloor).size(), 1u);
    matList second;
    EXPECT_EQ(second.addFloorRows(floor(2)), matList::kRoofMembersSeen);
    EXPECT_EQ(second.rows(kRoofing).size(), 1u);
    EXPECT_EQ(second.rows(kSubfloor).size(), 0u);

    // Below the attic floor nothing moves up.
    floor(2).setAtticFloor(true);
    matList attic;
    EXPECT_EQ(attic.addFloorRows(floor(1)), matList::kFloorMembersSeen | matList::kRoofMembersSeen);
    EXPECT_EQ(attic.rows(kRoofing).size(), 1u);
    matList above;
    EXPECT_EQ(above.addFloorRows(floor(2)), 0);
}

// Board rows by thickness class, for floors without framing only; and the
// platforms' own surface rows.
TEST_F(FramingRows, FloorsWithoutFramingListTheirBoards)
{
    plan& here = floor(0);
    auto* deck = new room();
    deck->setRoomType(4);
    here.getRooms().setAt(0, deck);
    // A 12 x 16 ft room floor of 1-inch boards: 27,648 / 16 plus 672 x 0.75.
    addPlatform(here, 144.0, 192.0, platForm::kFloor, 16);
    // A 10 x 10 ft deck, and a 10 x 10 ft platform of 3-inch boards.
    addPlatform(here, 120.0, 120.0, platForm::kFloor, 16)->setRoomNo(0);
    addPlatform(here, 120.0, 120.0, 0, 48);
    // Left out of the list.
    addPlatform(here, 120.0, 120.0, 0, 48)->setPlatFlags(0x2);

    struct Expected {
        int32_t category;
        int32_t item;
        std::string size;
        int32_t count;
    };
    const std::vector<Expected> boards = {
        {kSubfloor, 70, "2\" boards", 2232},
        {kDecks, 70, "8\" boards", 1260},
        {kSubfloor, 71, "4\" boards", 1260},
    };
    {
        matList list;
        EXPECT_EQ(list.addFloorRows(here), 0);
        for (const Expected& e : boards) {
            const matRecord* row = findItem(list, e.category, e.item);
            ASSERT_NE(row, nullptr) << e.size;
            EXPECT_EQ(row->getSize(), e.size);
            EXPECT_EQ(row->getUnitType(), 11);
            EXPECT_EQ(row->getCount(), e.count);
        }
        // The surface rows: 192 + 100 square feet of oak 1 inch deep; the
        // 3-inch platform's 100 square feet are a row of their own.
        const matRecord* surface = findItem(list, kSubfloor, 1);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getDescription(), "Oak");
        EXPECT_EQ(surface->getCount(), 292);
    }
    add(here, {K::kFloorMember, 1.5, 9.25, 156.0});
    matList framed;
    EXPECT_EQ(framed.addFloorRows(here), matList::kFloorMembersSeen);
    EXPECT_EQ(findItem(framed, kSubfloor, 70), nullptr);
    EXPECT_EQ(findItem(framed, kSubfloor, 71), nullptr);
    EXPECT_EQ(findItem(framed, kDecks, 70), nullptr);
    EXPECT_NE(findItem(framed, kSubfloor, 1), nullptr);
}

// Sheathing fastening per full sheet of floor area.
TEST_F(FramingRows, FloorSheathingCountsPerSheet)
{
    hardware().setHardwareEntry(9, {2, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        bool metric;
        double area;
        int32_t nails;
    };
    const std::vector<Case> cases = {
        {"4 x 8 ft", false, 4608.0, 2},
        {"three sheets", false, 3 * 4608.0, 6},
        {"1200 x 2400 mm", true, 28800.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitSystemGuard units(c.metric);
        matList list;
        list.addAreaSpecRows(floor(0), 5, c.area);
        const matRecord* nails = findItem(list, kSubfloor, 25);
        ASSERT_NE(nails, nullptr);
        EXPECT_EQ(nails->getCount(), c.nails);
        EXPECT_EQ(nails->getDescription(), "Subfloor nails");
        EXPECT_EQ(findItem(list, kSubfloor, 26), nullptr);
        EXPECT_EQ(findItem(list, kSubfloor, 27), nullptr);
    }
    // Through the floor: a 4 x 8 ft room platform.
    addPlatform(floor(0), 48.0, 96.0, platForm::kFloor, 16);
    matList list;
    list.addFloorRows(floor(0));
    const matRecord* nails = findItem(list, kSubfloor, 25);
    ASSERT_NE(nails, nullptr);
    EXPECT_EQ(nails->getCount(), 2);
}

// The roof's edges are listed with floor 1, each by its flag, and not for an
// area.
TEST_F(FramingRows, RoofEdgeRowsFollowTheirFlags)
{
    roofParms& roof = mDocument.getRoofParms();
    roof.setFlagWord(roofParms::kListFirstEdge | roofParms::kListSecondAndThirdEdges);
    for (int32_t i = 0; i < roofParms::kEdgeLengthCount; ++i) {
        roof.setEdgeLength(i, 100.0 * (i + 1) + 0.4);
    }
    matList list;
    list.addFramingRows(floor(1), 0);
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (const matRecord& row : list.rows(kRoofing)) {
        rows.emplace_back(row.getItemNumber(), row.getCount());
        EXPECT_EQ(row.getUnitType(), 11);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{47, 100}, {55, 200}, {56, 300}};
    EXPECT_EQ(rows, expected);

    matList upper;
    upper.addFramingRows(floor(2), 0);
    EXPECT_EQ(allRows(upper), 0u);
    matList skipped;
    skipped.addFramingRows(floor(1), matList::kSkipRoofMembers);
    EXPECT_EQ(allRows(skipped), 0u);
    const auto area = rectangle(0.0, 0.0, 10.0, 10.0);
    matList inArea;
    inArea.setAreaPolyline(area.get());
    inArea.addFramingRows(floor(1), 0);
    EXPECT_EQ(allRows(inArea), 0u);
}

// A calculated floor lists its framing members under its own number.
TEST_F(FramingRows, CalculatedFloorListsItsFraming)
{
    add(floor(1), {K::kFloorMember, 1.5, 9.25, 156.0});
    add(floor(1), {K::kFloorMember, 1.5, 9.25, 150.0});
    addPlatform(floor(1), 144.0, 192.0, platForm::kFloor, 16);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, &floor(1), nullptr, false);
    // The platform's own surface row comes first.
    ASSERT_EQ(list.rows(kSubfloor).size(), 2u);
    EXPECT_EQ(list.rows(kSubfloor)[0].getDescription(), "Oak");
    const matRecord* joists = &list.rows(kSubfloor)[1];
    EXPECT_EQ(joists->getItemNumber(), 1);
    EXPECT_EQ(joists->getDescription(), "Floor joist - lumber");
    EXPECT_EQ(joists->getSize(), "2x10 x 14'");
    EXPECT_EQ(joists->getCount(), 2);
    EXPECT_EQ(joists->getFloor(), 1);
    EXPECT_EQ(findItem(list, kSubfloor, 70), nullptr) << "a framed floor lists no boards";
    EXPECT_EQ(getCollectingFloor(), -1);
}

// A member whose ends differ in height by more than half a unit runs along
// its slope, lengthened by its depth's share of the slope.
TEST_F(FramingRows, SlopedMembersRunAlongTheirSlope)
{
    struct Case {
        double rise;
        int16_t length;
        std::string size;
    };
    const std::vector<Case> cases = {
        // sqrt(96² + 144²) + 7.25 x 96 / 144 = 177.90 inches.
        {96.0, 2846, "2x8 x 16'"},
        {0.5, 2304, "2x8 x 12'"},
        {0.0, 2304, "2x8 x 12'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rise);
        plan& here = floor(0);
        clearPicture(here);
        frameBox* rafter = add(here, {K::kRoofMember, 1.5, 7.25, 144.0});
        rafter->setEndHeights(0.0, c.rise);
        int16_t w = 0;
        int16_t d = 0;
        int16_t l = 0;
        EXPECT_EQ(rafter->getLumberSize(w, d, l), c.length);
        EXPECT_EQ(w, 24);
        EXPECT_EQ(d, 116);
        EXPECT_EQ(l, c.length);
        matList list;
        list.addFramingRows(here, 0);
        ASSERT_EQ(list.rows(kRoofing).size(), 1u);
        EXPECT_EQ(list.rows(kRoofing)[0].getSize(), c.size);
    }
}

// With an area only the part of a platform inside it counts.
TEST_F(FramingRows, PlatformsCountTheirPartInsideTheArea)
{
    plan& here = floor(0);
    addPlatform(here, 144.0, 192.0, platForm::kFloor, 16);
    auto* outside = addPlatform(here, 48.0, 48.0, platForm::kFloor, 16);
    outside->setFromPoints({{500.0, 0.0}, {548.0, 0.0}, {548.0, 48.0}, {500.0, 48.0}}, false, true);
    const auto area = rectangle(-10.0, -10.0, 72.0, 300.0);
    matList list;
    list.setAreaPolyline(area.get());
    matFloorAreaTotals totals;
    list.collectFloorAreas(here, totals);
    // 72 x 192 inches inside: 96 square feet of oak; 13,824 / 16 of boards
    // and 528 x 0.75 for the edges.
    ASSERT_EQ(list.rows(kSubfloor).size(), 1u);
    EXPECT_EQ(list.rows(kSubfloor)[0].getCount(), 96);
    EXPECT_DOUBLE_EQ(totals.floorArea, 13824.0);
    EXPECT_DOUBLE_EQ(totals.boards[0][0], 864.0 + 396.0);
}

// A room's floor that stands for the layers above it and its ceiling list
// their surfaces with the room's floor and ceiling coverings, as the plan's
// defaults give them: no surface goes without a material.
TEST_F(FramingRows, RoomFloorsAndCeilingsListTheirRoomsCoverings)
{
    plan& here = floor(1);
    auto tile = std::make_shared<matDesc>();
    tile->setName("Tile");
    tile->setNumber(4);
    tile->setMaterialType(matDesc::kTypeArea);
    mDocument.getGenInfo()->setDefaultMaterial(4, tile);
    auto plaster = std::make_shared<matDesc>();
    plaster->setName("Plaster");
    plaster->setNumber(5);
    plaster->setMaterialType(matDesc::kTypeArea);
    mDocument.getGenInfo()->setDefaultMaterial(5, plaster);
    mDocument.getGenInfo()->setDefaultMaterialNumber(1, 4);
    mDocument.getGenInfo()->setDefaultMaterialNumber(2, 5);
    auto* inside = new room();
    const int32_t roomIndex = here.addRoom(inside);
    inside->joinPlan(&here);
    struct Made {
        int32_t kind;
        int16_t material;
        int32_t roomNo;
    };
    // The floor as a new floor's room defaults leave it, and a top ceiling.
    for (const Made& m : {Made{platForm::kFloor, roomParam::kNextLayerMaterial, roomIndex},
                          Made{platForm::kTopCeiling, roomParam::kUnsetMaterial, roomIndex}}) {
        auto* platform = new platForm();
        platform->setFromPoints({{0.0, 0.0}, {144.0, 0.0}, {144.0, 192.0}, {0.0, 192.0}}, false, true);
        platform->setPlatKind(m.kind);
        platform->setThicknessSteps(16);
        platform->setMaterialNo(m.material);
        platform->setRoomNo(m.roomNo);
        here.addPlatform(platform, -1);
    }
    testing_support::ReportWatch watch;
    matList list;
    matFloorAreaTotals totals;
    list.collectFloorAreas(here, totals);
    EXPECT_EQ(watch.countCode(static_cast<int>(matList::kUnknownMaterial)), 0);
    std::vector<std::string> listed;
    for (const matRecord& row : list.rows(kSubfloor)) {
        listed.push_back(row.getDescription() + " " + std::to_string(row.getCount()));
    }
    // 144 x 192 inches: 192 square feet each.
    EXPECT_EQ(listed, (std::vector<std::string>{"Tile 192", "Plaster 192"}));
}
