// The plan's material table, the material lists of objects and materials
// that move between documents.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ManagedMatDesc.h"
#include "materials/MaterialImageCollector.h"
#include "materials/MaterialMoves.h"
#include "materials/MaterialObject.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "draw/pattern.h"

using testing_support::ReportWatch;

namespace {

// Materials made with the same name and the default white compare equal although they are separate
// objects. The tests use this to search a table by content with a throwaway copy.
std::shared_ptr<matDesc> namedInMaterialTable(const std::string& name, const rgbColor& colour = rgbColor(255, 255, 255))
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    material->setColour(colour);
    return material;
}

// A table of count materials namedInMaterialTable M0, M1, ... with the given entries empty.
materialTable tableOf(int count, const std::vector<int>& empty = {})
{
    materialTable table;
    for (int n = 0; n < count; ++n) {
        // Without reuse an add appends, so the material named Mn ends up with number n.
        table.add(namedInMaterialTable("M" + std::to_string(n)), false);
    }
    // Entries are emptied after the table is filled, so the gaps keep their places and the size
    // stays at count.
    for (const int n : empty) {
        table.set(static_cast<int16_t>(n), nullptr);
    }
    return table;
}

} // namespace

TEST(MaterialTable, AddingReusesFreeEntriesFromFortyThreeOn)
{
    // An entry can be free in two ways: empty holds no material at all, vacant holds one that is
    // flagged as unused. The expected value is the number the new material gets in a table of 50.
    struct Case {
        bool reuse;
        std::vector<int> empty;
        std::vector<int> vacant;
        int16_t expected;
    };
    // Entries below 43 are not reused, even when free: with 10 and 45 empty the new material goes
    // to 45, and with just 42 empty it is appended as 50. Among free entries from 43 on the lowest
    // wins, whichever way it is free: 44 vacant comes before 47 empty.
    const Case cases[] = {
        {true, {10, 45}, {}, 45},
        {false, {10, 45}, {}, 50},
        {true, {10}, {}, 50},
        {true, {10, 47}, {44}, 44},
        {true, {42}, {}, 50},
        {true, {43}, {}, 43},
    };
    for (const Case& c : cases) {
        materialTable table = tableOf(50, c.empty);
        for (const int n : c.vacant) {
            table.get(static_cast<int16_t>(n))->setVacant(true);
        }
        auto added = namedInMaterialTable("New");
        ASSERT_TRUE(table.add(added, c.reuse));
        EXPECT_EQ(added->getNumber(), c.expected);
        EXPECT_EQ(table.get(c.expected), added);
        EXPECT_EQ(table.indexOf(added), c.expected);
        // Number 50 means the material was appended and the table grew; a reused entry leaves the
        // size at 50.
        EXPECT_EQ(table.size(), c.expected == 50 ? 51 : 50);
    }
    materialTable table;
    EXPECT_FALSE(table.add(nullptr, true));
    EXPECT_EQ(table.size(), 0);

    // Numbers are 16 bits: the table ends at the largest one.
    table.set(INT16_MAX - 1, namedInMaterialTable("Last but one"));
    // Setting entry 32766 made the size 32767, so one more append gets 32767, the largest number
    // an int16_t holds. The append after that is refused and leaves the table unchanged.
    auto last = namedInMaterialTable("Last");
    EXPECT_TRUE(table.add(last, false));
    EXPECT_EQ(last->getNumber(), INT16_MAX);
    auto beyond = namedInMaterialTable("Beyond");
    EXPECT_FALSE(table.add(beyond, false));
    // The size is 32768 here, one more than fits an int16_t, so sizes need a wider type than
    // material numbers.
    EXPECT_EQ(table.size(), INT16_MAX + 1);
    EXPECT_TRUE(table.add(beyond, true)) << "a free entry still takes it";
    // Growing the table by setting a far entry left the ones before it empty, so the first
    // reusable one is 43.
    EXPECT_EQ(beyond->getNumber(), 43);
}

TEST(MaterialTable, LookUpsSkipFreeEntriesAndNumbersWithBitFifteen)
{
    // The table now holds M0, nothing, M2, M3 and M4; entry 3 is then replaced by a vacant
    // material that equals the M3 searched for.
    materialTable table = tableOf(5, {1});
    const auto vacant = namedInMaterialTable("M3");
    vacant->setVacant(true);
    table.set(3, vacant);
    EXPECT_EQ(table.find(*namedInMaterialTable("M2")), 2);
    EXPECT_EQ(table.find(*namedInMaterialTable("M3")), materialTable::kNone) << "a vacant entry matches nothing";
    // Appended as entry 5 although 1 and 3 are free, which gives the search for M3 something to
    // find.
    table.add(namedInMaterialTable("M3"), false);
    EXPECT_EQ(table.find(*namedInMaterialTable("M3")), 5);
    // The name alone doesn't make a match; a different colour is enough to tell two materials
    // apart.
    EXPECT_EQ(table.find(*namedInMaterialTable("M2", rgbColor(1, 2, 3))), materialTable::kNone);
    EXPECT_EQ(table.indexOf(vacant), materialTable::kNone);
    // Two kinds of search: find compares content, indexOf compares the object itself.
    EXPECT_EQ(table.indexOf(namedInMaterialTable("M2")), materialTable::kNone) << "an equal copy is not the entry";
    // The first three are negative as int16_t. Dropping bit 15 would turn 0x8000 into 0, a used
    // entry, so such numbers have to be rejected, not masked. Number 6 is one past the end and 1
    // is an empty entry.
    for (const int16_t number : {int16_t(-1), int16_t(0x8000), int16_t(0x8003), int16_t(6), int16_t(1)}) {
        EXPECT_EQ(table.get(number), nullptr) << number;
    }
    // Setting grows the table and keeps the material's own number.
    auto far = namedInMaterialTable("Far");
    far->setNumber(2);
    // The number given on add is the entry's index, but set leaves it alone, so entry 9 holds a
    // material that says 2. Code that places materials with set has to keep the two in step
    // itself.
    table.set(9, far);
    EXPECT_EQ(table.size(), 10);
    EXPECT_EQ(table.get(9), far);
    EXPECT_EQ(far->getNumber(), 2);
    // A negative index is ignored without growing or changing the table.
    table.set(-4, namedInMaterialTable("Ignored"));
    EXPECT_EQ(table.size(), 10);

    // An assigned table holds copies only.
    materialTable copy;
    copy.assign(table);
    ASSERT_EQ(copy.size(), table.size());
    EXPECT_EQ(copy.get(1), nullptr);
    ASSERT_NE(copy.get(9), nullptr);
    // The copy is a different object with equal content, so a later change to a material in one
    // table doesn't show in the other.
    EXPECT_NE(copy.get(9), table.get(9));
    EXPECT_TRUE(copy.get(9)->isEqual(*far));
}

TEST(MaterialTable, StoredTableComesBackAndDamageIsRefused)
{
    materialTable table = tableOf(4, {2});
    memoryBufferIOStream out;
    table.write(out);
    memoryBufferIOStream in(out.bytes());
    materialTable copy;
    copy.read(in);
    // Nothing left over means that reading takes exactly the bytes writing produced, which matters
    // when other data follows the table in a stream.
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.size(), 4);
    // Empty entries are stored as well. Were they skipped, M3 would come back as entry 2 and the
    // numbers kept by objects would point to the wrong materials.
    EXPECT_EQ(copy.get(2), nullptr);
    ASSERT_NE(copy.get(3), nullptr);
    EXPECT_EQ(copy.get(3)->getName(), "M3");
    EXPECT_EQ(copy.get(3)->getNumber(), 3);

    // Counts beyond the data are refused before the table is sized.
    for (const int32_t count : {0x7FFFFFFF, -2}) {
        // The stream claims a huge or a negative count but has a single byte after it. Reading has
        // to throw before it touches the table, so the two old entries are still there.
        memoryBufferIOStream damaged(testing_support::ByteBuilder().i32(count).u8(0).get());
        materialTable refused = tableOf(2);
        EXPECT_THROW(refused.read(damaged), baseIOStream::exception) << count;
        EXPECT_EQ(refused.size(), 2) << "a refused table leaves the old one";
    }
    // An entry that is not a material stays empty.
    memoryBufferIOStream foreign;
    // Built by hand in the table's layout: a count of 1, a byte of 1, then a category where a
    // material is expected.
    foreign.writeInt32(1);
    foreign.writeUInt8(1);
    matCategory category("Stone");
    category.writeObject(foreign, true);
    memoryBufferIOStream foreignIn(foreign.bytes());
    materialTable withForeign;
    ReportWatch watch;
    // A wrong kind of object doesn't throw: the entry keeps its place as an empty one, and one
    // report is made.
    withForeign.read(foreignIn);
    EXPECT_EQ(withForeign.size(), 1);
    EXPECT_EQ(withForeign.get(0), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
}

TEST(MaterialTable, PlanDefaultsAddWithAndWithoutReuse)
{
    genPlanInfo info(nullptr);
    // Fills 0 to 45. Then 44 is made vacant and 20 emptied: the first may be reused, while 20 lies
    // below 43 and has to stay free throughout.
    for (int n = 0; n < 46; ++n) {
        info.addSharedMaterial(namedInMaterialTable("M" + std::to_string(n)));
    }
    info.getMatDesc(44)->setVacant(true);
    info.setDefaultMaterial(20, nullptr);
    // An equal material is looked for before anything is added, so M7 gives 7 and the table
    // doesn't grow.
    EXPECT_EQ(info.findOrAddMaterial(*namedInMaterialTable("M7")), 7);
    EXPECT_EQ(info.findOrAddMaterial(*namedInMaterialTable("New")), 44) << "the first free entry from 43 on";
    EXPECT_EQ(info.getMatDesc(44)->getName(), "New");
    // With 44 taken again no free entry is left from 43 on, so this one is appended after 45.
    EXPECT_EQ(info.findOrAddMaterial(*namedInMaterialTable("Newer")), 46);
    EXPECT_EQ(info.addMaterial(*namedInMaterialTable("Newest")), 47) << "adding a new material always appends";
    // Appending is for new materials; an equal one is still found first and its number returned.
    EXPECT_EQ(info.addMaterial(*namedInMaterialTable("M3")), 3);
    const auto added = namedInMaterialTable("Shared");
    // This call stores the shared material itself, as the next check shows, so the caller and the
    // table hold the same object.
    EXPECT_EQ(info.addMatDesc(added), 48);
    EXPECT_EQ(info.getDefaultMaterial(48), added);
    EXPECT_EQ(info.getMatDesc(genPlanInfo::kNoMaterial), nullptr);
}

namespace {

// A plan object with a few material parts and a material list.
class PaintedBox : public lobject, public MaterialObject {
public:
    // The index into the vector is the part and the value is its material number. Access goes
    // through at(), so a part out of range throws instead of reading past the end.
    explicit PaintedBox(std::vector<int16_t> numbers) : mNumbers(std::move(numbers)) {}
    int32_t numMaterialParts() const override { return static_cast<int32_t>(mNumbers.size()); }
    int16_t getMaterialNumber(int32_t part) const override { return mNumbers.at(static_cast<size_t>(part)); }
    void setMaterialNumber(int32_t part, int16_t number) override { mNumbers.at(static_cast<size_t>(part)) = number; }
    std::vector<int16_t> mNumbers;
};

// A document with plan defaults holding the namedInMaterialTable materials.
std::unique_ptr<Document> documentWith(const std::vector<std::string>& names)
{
    // The document is made first because its plan defaults are built with a pointer to it. Names
    // are added in order, so a material's number is its position in the list.
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    for (const std::string& name : names) {
        document->getGenInfo()->addSharedMaterial(namedInMaterialTable(name));
    }
    return document;
}

std::vector<std::string> namesOf(const genPlanInfo& info)
{
    std::vector<std::string> names;
    for (int16_t n = 0; n < info.getMaterialCount(); ++n) {
        // A dash stands for an empty entry, which keeps later names at their own index. Vacant
        // materials are listed by name like the others.
        names.push_back(info.getMatDesc(n) != nullptr ? info.getMatDesc(n)->getName() : "-");
    }
    return names;
}

} // namespace

TEST(MaterialObjects, CapturingTakesCopiesByPart)
{
    genPlanInfo info(nullptr);
    info.addSharedMaterial(namedInMaterialTable("Brick"));
    info.addSharedMaterial(namedInMaterialTable("Glass"));
    PaintedBox box({1, 0});
    box.captureMaterials(info);
    ASSERT_EQ(box.getMaterialListSize(), 2);
    // Two steps are needed: findMaterialIndex turns a part into a position in the list, and
    // getPartMaterial takes that position, not the part. Part 0 has number 1, hence Glass.
    EXPECT_EQ(box.getPartMaterial(box.findMaterialIndex(0))->getName(), "Glass");
    EXPECT_EQ(box.getPartMaterial(box.findMaterialIndex(1))->getName(), "Brick");
    EXPECT_EQ(box.getPartMaterial(2), nullptr);
    EXPECT_EQ(box.findMaterialIndex(5), -1);

    box.captureMaterial(info, 0, MaterialObject::kNoChange);
    EXPECT_NE(box.findMaterialIndex(0), -1) << "no change keeps the entry";
    box.captureMaterial(info, 0, 9);
    EXPECT_NE(box.findMaterialIndex(0), -1) << "a number the table lacks changes nothing";
    // Part 1 already has an entry, so it is replaced and the size stays at 2.
    box.captureMaterial(info, 1, 0);
    EXPECT_EQ(box.getMaterialListSize(), 2);
    EXPECT_EQ(box.getPartMaterial(box.findMaterialIndex(1))->getName(), "Brick");
    box.captureMaterial(info, 0, MaterialObject::kUseDefault);
    EXPECT_EQ(box.findMaterialIndex(0), -1) << "the default removes the entry";
    EXPECT_EQ(box.getMaterialListSize(), 1);

    // The list as stored comes back in order with its parts.
    box.captureMaterial(info, 3, 1);
    // The list now holds Brick for part 1 and Glass for part 3.
    memoryBufferIOStream out;
    box.writeMaterials(out);
    memoryBufferIOStream in(out.bytes());
    PaintedBox copy({});
    copy.readMaterials(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.getMaterialListSize(), 2);
    // In a carried list a material's number is the part it belongs to, not an index into a plan's
    // table: 1 and 3 here.
    EXPECT_EQ(copy.getPartMaterial(0)->getNumber(), 1);
    EXPECT_EQ(copy.getPartMaterial(1)->getNumber(), 3);
    EXPECT_EQ(copy.getPartMaterial(1)->getName(), "Glass");
    EXPECT_TRUE(copy.hasSameMaterials(box));
    // The count is followed by no data at all, so the read has to throw.
    memoryBufferIOStream damaged(testing_support::ByteBuilder().i32(0x10000000).get());
    EXPECT_THROW(copy.readMaterials(damaged), baseIOStream::exception);
}

TEST(MaterialObjects, MovingBetweenDocumentsAddsOnlyWhatTheNewTableLacks)
{
    testing_support::GroupOwner layers;
    auto source = documentWith({"Brick", "Glass", "Oak"});
    auto target = documentWith({"Oak", "Slate"});
    PaintedBox box({0, 2, genPlanInfo::kNoMaterial});

    // Within one document the numbers stay valid, so nothing is captured and no number changes.
    transferMaterials(box, source.get(), source.get());
    EXPECT_TRUE(box.hasNoMaterials());
    EXPECT_EQ(box.mNumbers, (std::vector<int16_t>{0, 2, genPlanInfo::kNoMaterial})) << "same document";

    // Oak is 2 in the source and already 0 in the target, so it is only renumbered. Brick is
    // missing there and is appended as 2. A part without a material stays without one.
    transferMaterials(box, source.get(), target.get());
    EXPECT_EQ(namesOf(*source->getGenInfo()), (std::vector<std::string>{"Brick", "Glass", "Oak"}));
    EXPECT_EQ(namesOf(*target->getGenInfo()), (std::vector<std::string>{"Oak", "Slate", "Brick"}));
    EXPECT_EQ(box.mNumbers, (std::vector<int16_t>{2, 0, genPlanInfo::kNoMaterial}));
    EXPECT_TRUE(box.hasNoMaterials()) << "the copies were turned into numbers";

    // Plans of one document, then of two.
    source->setPlanHolder(&layers);
    target->setPlanHolder(&layers);
    plan first(source.get());
    plan second(source.get());
    plan other(target.get());
    PaintedBox moved({1});
    // The new plan comes before the old one in the arguments. Both belong to the same document
    // here, so the number stays 1.
    moveMaterialsBetweenDocuments(moved, &second, &first);
    EXPECT_EQ(moved.mNumbers, std::vector<int16_t>{1});
    // Glass is 1 in the source and missing from the target, whose three entries make it number 3.
    moveMaterialsBetweenDocuments(moved, &other, &first);
    EXPECT_EQ(moved.mNumbers, std::vector<int16_t>{3});
    EXPECT_EQ(namesOf(*target->getGenInfo()), (std::vector<std::string>{"Oak", "Slate", "Brick", "Glass"}));
    moveMaterialsBetweenDocuments(moved, &other, nullptr);
    EXPECT_EQ(moved.mNumbers, std::vector<int16_t>{3}) << "no old plan, nothing to capture";

    // A roof carries no list: its parts are carried over directly.
    PaintedBox roof({2, 1, genPlanInfo::kNoMaterial});
    // Oak and Glass are both in the target by now, as 0 and 3, so the parts are renumbered and the
    // count stays at 4.
    moveRoofMaterials(roof, source->getGenInfo(), target->getGenInfo());
    EXPECT_EQ(roof.mNumbers, (std::vector<int16_t>{0, 3, genPlanInfo::kNoMaterial}));
    EXPECT_EQ(target->getGenInfo()->getMaterialCount(), 4);
}

TEST(MaterialObjects, ImagesOfAMaterialAndItsOwnList)
{
    matDesc material;
    material.setName("Oak");
    material.setTexture("oak.jpg", false);
    material.setSecondImage("oak-bump.jpg");
    matDesc carried;
    carried.setName("Knot");
    carried.setTexture("knot.jpg", false);
    material.setPartMaterial(carried);
    MaterialImageCollector collector;
    material.collectMaterialImages(collector, 0);
    // The order is the material's own texture, its second image, then the images of the materials
    // it carries.
    EXPECT_EQ(collector.getFiles(), (std::vector<std::string>{"oak.jpg", "oak-bump.jpg", "knot.jpg"}));
}

TEST(MaterialTable, CustomTypesWithoutAPatternBecomeAreas)
{
    genPlanInfo info(nullptr);
    struct Case {
        uint8_t type;
        bool pattern;
        bool vacant;
        uint8_t expected;
    };
    // Types 19 and 40 without a pattern turn into 5. A pattern keeps 19 as it is, a vacant
    // material is passed over, and 18 and 0 are left alone.
    const Case cases[] = {{19, false, false, 5}, {40, false, false, 5}, {19, true, false, 19},
                          {18, false, false, 18}, {19, false, true, 19}, {0, false, false, 0}};
    // The table starts empty and each case adds one material, so the case index is also the
    // material number checked below.
    for (const Case& c : cases) {
        auto material = namedInMaterialTable("M");
        material->setMaterialType(c.type);
        material->setVacant(c.vacant);
        if (c.pattern) {
            material->setCustomPattern(std::make_unique<pattern>(), true);
        }
        info.addSharedMaterial(material);
    }
    info.normalizeMaterialKinds();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(info.getMatDesc(static_cast<int16_t>(i))->getMaterialType(), cases[i].expected) << i;
    }
}

TEST(MaterialTable, EqualMaterialsGetNamesOfTheirOwn)
{
    genPlanInfo info(nullptr);
    info.addSharedMaterial(namedInMaterialTable("Oak"));
    info.addSharedMaterial(namedInMaterialTable("OAK_1"));
    info.addSharedMaterial(namedInMaterialTable("Oak"));
    info.addSharedMaterial(namedInMaterialTable("Oak", rgbColor(1, 2, 3)));
    info.addSharedMaterial(namedInMaterialTable("Oak"));
    const auto vacant = namedInMaterialTable("Oak");
    vacant->setVacant(true);
    info.addSharedMaterial(vacant);
    ReportWatch watch;
    info.makeMaterialNamesUnique();
    // Entry 2 equals entry 0 and can't become Oak_1, because OAK_1 is taken when case is ignored,
    // so it gets Oak_2 and entry 4 gets Oak_3. Entry 3 keeps its name since its colour differs,
    // and entry 5 since it is vacant.
    EXPECT_EQ(namesOf(info), (std::vector<std::string>{"Oak", "OAK_1", "Oak_2", "Oak", "Oak_3", "Oak"}));
    // Each rename is reported once: two renames, two reports.
    EXPECT_EQ(watch.countCode(272032212), 2);
    EXPECT_EQ(watch.count("Oak_3"), 1);
}

TEST(MaterialObjects, ThePaintedMaterialIsAnObjectOfItsDocument)
{
    Document document;
    auto oak = namedInMaterialTable("Oak");
    ManagedMatDesc painted(document, oak);
    EXPECT_TRUE(painted.hasManager());
    EXPECT_EQ(&painted.getManager(), static_cast<managedDocument*>(&document));
    EXPECT_EQ(painted.getMaterial(), oak);
    BoundingBox box;
    // A material has no extent of its own, so it adds the single point at the origin. The box ends
    // up valid but without size.
    painted.addToBounds(nullptr, box);
    BoundingBox origin;
    origin.extendPoint(Location3{0.0, 0.0, 0.0});
    EXPECT_TRUE(box.isValid());
    EXPECT_TRUE(box == origin);
}

TEST(MaterialTable, ReferencesAreCopiedIntoAnotherPlansTable)
{
    genPlanInfo source(nullptr);
    source.addSharedMaterial(namedInMaterialTable("Brick"));
    source.addSharedMaterial(namedInMaterialTable("Slate"));
    genPlanInfo target(nullptr);
    target.addSharedMaterial(namedInMaterialTable("Slate"));
    EXPECT_EQ(genPlanInfo::copyMaterialReference(1, target, source), 0) << "the target's equal material";
    EXPECT_EQ(genPlanInfo::copyMaterialReference(0, target, source), 1) << "added";
    // The copy added by the call before is found as an equal material, so repeating a reference
    // doesn't add it twice.
    EXPECT_EQ(genPlanInfo::copyMaterialReference(0, target, source), 1);
    // A number the source table lacks becomes kNoMaterial, the same as a reference that had no
    // material to begin with, and adds nothing to the target.
    EXPECT_EQ(genPlanInfo::copyMaterialReference(7, target, source), genPlanInfo::kNoMaterial);
    EXPECT_EQ(genPlanInfo::copyMaterialReference(genPlanInfo::kNoMaterial, target, source), genPlanInfo::kNoMaterial);
    EXPECT_EQ(target.getMaterialCount(), 2);
    EXPECT_EQ(source.getMaterialCount(), 2);
}
