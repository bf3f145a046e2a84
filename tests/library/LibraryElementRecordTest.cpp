// The library tree's elements: their record form in every version, names,
// library copies, symbol elements with plot data and lights, and symbol
// elements stored in and loaded from a library database.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/cadBlock.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "draw/lineStyle.h"
#include "foundation/Group.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "images/Backdrop.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/MakeCopyForLibraryVisitor.h"
#include "library/libElement.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "model/ObjectFactory.h"
#include "model/managedDocument.h"
#include "model/privilegedObject.h"
#include "shape/moldingObject.h"
#include "symbols/SymbolSet.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "symbols/sym3DDxf.h"
#include "terrain/Terrain.h"
#include "view3d/plight.h"

namespace {

// The metric setting of the thread for one scope.
class MetricScope {
public:
    explicit MetricScope(bool metric) : mSaved(gUseMetric) { gUseMetric = metric ? 1 : 0; }
    ~MetricScope() { gUseMetric = mSaved; }

private:
    int16_t mSaved;
};

// The fields of an element record as a file of version v holds them.
struct ElementFields {
    int32_t kind = 3;
    std::string name = "Chair";
    bool isItem = true;
    std::string copyright = "(c) maker";
    bool metric = false;
    uint32_t productWord = 0;
};

std::vector<uint8_t> elementRecord(int32_t v, const ElementFields& fields)
{
    memoryBufferIOStream out;
    if (v < kVersionObjectUnpadded) {
        out.writeInt32(0);
    }
    if (v >= kVersionLibraryKindStored) {
        out.writeInt32(fields.kind);
    }
    if (v >= kVersionLibraryNameCounted) {
        out.writeString(fields.name);
    } else {
        std::string field = fields.name;
        field.resize(63, '\0');
        out.writeBytes(field.data(), field.size());
    }
    if (v < kVersionLibraryElementUnpadded) {
        const std::string pad(22, '\x7f');
        out.writeBytes(pad.data(), pad.size());
    }
    out.writeUInt8(fields.isItem ? 1 : 0);
    out.writeUInt8(0);
    if (v >= kVersionLibraryCopyright) {
        out.writeString(fields.copyright);
    }
    if (v >= kVersionLibraryMetric) {
        out.writeBool(fields.metric);
    }
    if (v >= kVersionLibrarySymbolData) {
        out.writeUInt8(0);
    }
    if (v >= kVersionLibraryProductSet) {
        const std::string bytes(16, '\0');
        out.writeBytes(bytes.data(), bytes.size());
    } else if (v >= kVersionLibraryProductWord) {
        out.writeUInt32(fields.productWord);
    }
    return out.bytes();
}

template <class Element>
void readAt(Element& element, int32_t v, std::vector<uint8_t> bytes, bool wholeRecord = true)
{
    memoryBufferIOStream in(std::move(bytes));
    in.setVersion(v);
    element.read(in);
    if (wholeRecord) {
        EXPECT_EQ(in.remaining(), 0u) << "version " << v << " reads its whole record";
    }
}

std::vector<uint8_t> written(lobject& element)
{
    memoryBufferIOStream out;
    element.write(out);
    return out.bytes();
}

} // namespace

TEST(LibraryElementRecord, KindNameAndProductSetByVersion)
{
    struct Case {
        int32_t version;
        int32_t storedKind;
        int32_t expectedKind;
    };
    const Case kinds[] = {{978, 15, -1}, {1000, 15, 14}, {1000, 12, 12}, {1045, 13, 12}, {1046, 15, 15}};
    for (const Case& c : kinds) {
        ElementFields fields;
        fields.kind = c.storedKind;
        libElement element(true, -1);
        readAt(element, c.version, elementRecord(c.version, fields));
        EXPECT_EQ(element.getKind(), c.expectedKind) << "version " << c.version;
        EXPECT_EQ(element.getName(), "Chair");
        EXPECT_EQ(element.getCopyright(), "(c) maker");
    }
    for (const int32_t v : {200, 376, 461, 462, 544, 545, 600}) {
        ElementFields fields;
        fields.name = "A name of a dozen+";
        libElement element(true, -1);
        readAt(element, v, elementRecord(v, fields));
        EXPECT_EQ(element.getName(), fields.name) << "version " << v;
        EXPECT_EQ(element.getCopyright(), v >= 377 ? "(c) maker" : "") << "version " << v;
    }
    {
        ElementFields fields;
        fields.productWord = 2;
        libElement element(true, -1);
        readAt(element, 1000, elementRecord(1000, fields));
        EXPECT_EQ(element.getProductSet().to_ullong(), 1u) << "the word is shifted down by one";
        libElement older(true, -1);
        readAt(older, 600, elementRecord(600, fields));
        EXPECT_TRUE(older.getProductSet().none()) << "older records keep the default";
    }
    {
        // A 63-byte name field without its terminating zero is cut to 62.
        ElementFields fields;
        fields.name = std::string(63, 'n');
        libElement element(true, -1);
        readAt(element, 300, elementRecord(300, fields));
        EXPECT_EQ(element.getName(), std::string(62, 'n'));
    }
}

TEST(LibraryElementRecord, ElementsFoldersAndObjectElementsRoundTrip)
{
    libElement element(true, 21);
    element.setName("Oak");
    element.setCopyright("c");
    element.setMetric(true);
    libElement::ProductSet set;
    set[0] = true;
    set[100] = true;
    set[127] = true;
    element.setProductSet(set);
    libElement back(true, -1);
    readAt(back, kVersionNewest, written(element));
    EXPECT_EQ(back.getKind(), 21);
    EXPECT_EQ(back.getName(), "Oak");
    EXPECT_TRUE(back.isMetric());
    EXPECT_EQ(back.getProductSet(), set);
    EXPECT_EQ(back.getSymbolData(), nullptr) << "no symbol data: a presence byte 0";

    libFolder folder;
    folder.setName("Folder");
    libElement childA(true, 1);
    libElement childB(true, 1);
    folder.addChild(&childA, true);
    folder.addChild(&childB, true);
    libFolder folderBack;
    readAt(folderBack, kVersionNewest, written(folder));
    EXPECT_EQ(folderBack.getChildCount(), 2);
    EXPECT_FALSE(folderBack.isItem());

    auto material = std::make_shared<matDesc>();
    material->setName("Walnut");
    libObjectElement objectElement(material, true);
    objectElement.setName("Walnut");
    objectElement.setKind(8);
    libObjectElement objectBack(nullptr, false);
    readAt(objectBack, kVersionNewest, written(objectElement));
    ASSERT_NE(dynamic_cast<matDesc*>(objectBack.getObject().get()), nullptr);
    EXPECT_EQ(written(objectBack), written(objectElement));

    // A copy has no children and no keywords.
    element.setKeywords({"k"});
    element.addChild(&childA, false);
    const libElement copy(element);
    EXPECT_TRUE(copy.getChildren().empty());
    EXPECT_TRUE(copy.getKeywords().empty());
}

TEST(LibraryElementRecord, NamesAreMadeUniqueAmongSiblings)
{
    libFolder parent;
    libElement a(true, 1);
    libElement a1(true, 1);
    a.setName("A");
    a1.setName("A_1");
    parent.addChild(&a, true);
    parent.addChild(&a1, true);
    a.makeNameUnique();
    EXPECT_EQ(a.getName(), "A_1_2");
    libElement alone(true, 1);
    alone.setName("A");
    alone.makeNameUnique();
    EXPECT_EQ(alone.getName(), "A");
}

TEST(LibraryElementRecord, LibraryCopyLiesAtTheOrigin)
{
    // A line's insert point is its middle: (3, 4).
    Line line(pvector(Location2(-2.0, 4.0), Vector2(10.0, 0.0)));
    ASSERT_EQ(line.getInsertPoint().x, 3.0);
    ASSERT_EQ(line.getInsertPoint().y, 4.0);
    const auto element = libObjectElement::makeLibraryCopy(line);
    const Location2 insert = element->getObject()->getInsertPoint();
    EXPECT_EQ(insert.x, 0.0);
    EXPECT_EQ(insert.y, 0.0);
    EXPECT_EQ(line.getInsertPoint().y, 4.0) << "the plan's object stays where it was";
}

TEST(LibraryElementRecord, PlanFilesCannotHoldLibraryElements)
{
    // Library elements are read by the modules and databases that hold
    // them; a tagged object of their type in a plan file is damage.
    for (const int16_t type : {libSymbolElement::kTypeCode, libElement::kTypeCode, libFolder::kTypeCode,
                               libSymbolFolder::kTypeCode, libObjectElement::kTypeCode}) {
        try {
            std::unique_ptr<lobject> made(createObject(type, nullptr));
            ADD_FAILURE() << type << " was built";
        } catch (const baseIOStream::exception& failure) {
            EXPECT_EQ(failure.getCode(), baseIOStream::kBadData) << type;
        }
    }
}

TEST(LibraryElementTree, PathsNameTheAncestorsFromTheTopDown)
{
    libFolder top;
    top.setName("Kitchen");
    libFolder middle;
    middle.setName("Sinks");
    libElement item(true, 0);
    item.setName("Double");
    top.addChild(&middle, true);
    middle.addChild(&item, true);
    EXPECT_EQ(item.getParentPath(), "Kitchen/Sinks/");
    EXPECT_EQ(item.getQualifiedName(), "Kitchen/Sinks/Double");
    EXPECT_EQ(item.getPath(), "Kitchen/Sinks/Double");
    EXPECT_EQ(top.getParentPath(), "");
    EXPECT_EQ(top.getQualifiedName(), "Kitchen");
    // Without attaching, a child keeps no parent and so no path above it.
    libElement loose(true, 0);
    loose.setName("Single");
    top.addChild(&loose, false);
    EXPECT_EQ(loose.getQualifiedName(), "Single");
    EXPECT_TRUE(item.isWritableItem());
    EXPECT_FALSE(top.isWritableItem());
}

TEST(LibraryElementTree, ElementsTakeTheUnitsTheProgramWorksInWhenAsked)
{
    MetricScope imperial(false);
    libElement element(true, 0);
    ASSERT_FALSE(element.isMetric());
    MetricScope metric(true);
    EXPECT_FALSE(element.isMetric()) << "kept from when it was made";
    element.updateMetricFlag();
    EXPECT_TRUE(element.isMetric());
}

TEST(LibraryElementTree, KeywordsGoToTheElementAndToItsObjectsLibraryData)
{
    auto material = std::make_shared<matDesc>();
    material->setKeywords({"Wood"});
    libObjectElement element(material, false);
    const std::set<std::string> own = element.addKeywords({"Oak", "Floor"});
    EXPECT_EQ(own, (std::set<std::string>{"Floor", "Oak"}));
    EXPECT_EQ(element.getKeywords(), own);
    EXPECT_EQ(material->getKeywords(), (std::set<std::string>{"Floor", "Oak", "Wood"}));
    // The element's own set follows its object's data when asked.
    element.copyKeywordsFromObject();
    EXPECT_EQ(element.getKeywords(), (std::set<std::string>{"Floor", "Oak", "Wood"}));

    // Without library data only the element's own set changes.
    auto line = std::make_shared<Line>(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    libObjectElement plain(line, false);
    plain.addKeywords({"Edge"});
    EXPECT_EQ(plain.getKeywords(), std::set<std::string>{"Edge"});
    plain.copyKeywordsFromObject();
    EXPECT_EQ(plain.getKeywords(), std::set<std::string>{"Edge"});
}

TEST(LibraryElementTree, TheObjectTypeNeedsAnObject)
{
    auto line = std::make_shared<Line>(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    EXPECT_EQ(libObjectElement(line, false).getObjectType(), line->which());
    testing_support::ReportWatch reports(true);
    EXPECT_EQ(libObjectElement(nullptr, false).getObjectType(), -1);
    EXPECT_EQ(reports.count("object.get() != NULL"), 1);
}

TEST(LibraryElementTree, AGroupElementHoldsCopiesOfItsObjectsInOrder)
{
    Line first(pvector(Location2(0.0, 0.0), Location2(4.0, 0.0)));
    Line second(pvector(Location2(0.0, 2.0), Location2(4.0, 2.0)));
    const auto element = libObjectElement::makeLibraryGroup({&first, nullptr, &second});
    ASSERT_NE(element, nullptr);
    auto* group = dynamic_cast<Group*>(element->getObject().get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getMembers().size(), 2u) << "a null object adds nothing";
    EXPECT_NE(group->getMembers()[0], &first) << "copies, not the plan's objects";
    auto* lower = dynamic_cast<Line*>(group->getMembers()[0]);
    auto* upper = dynamic_cast<Line*>(group->getMembers()[1]);
    ASSERT_TRUE(lower != nullptr && upper != nullptr);
    EXPECT_EQ(upper->getStart().y - lower->getStart().y, 2.0) << "in the order given, as they lay";
    // The group lies with its insert point at the origin; the plan's objects
    // stay where they were.
    EXPECT_NEAR(group->getInsertPoint().x, 0.0, 1e-12);
    EXPECT_NEAR(group->getInsertPoint().y, 0.0, 1e-12);
    EXPECT_EQ(second.getStart().y, 2.0);
    EXPECT_TRUE(element->isItem());
}

TEST(LibraryElementTree, AnObjectLeavesItsDocumentAndIsToldItIsALibraryElements)
{
    auto symbol = std::make_shared<baseSymbol>(nullptr);
    libObjectElement symbolElement(symbol, false);
    ASSERT_FALSE(symbol->hasLibrarySymbol());
    symbolElement.bindObject();
    EXPECT_TRUE(symbol->hasLibrarySymbol());

    managedDocument document;
    auto group = std::make_shared<Group>();
    group->setDocument(document);
    ASSERT_TRUE(group->hasManager());
    libObjectElement element(group, false);
    element.detachFromDocument();
    EXPECT_FALSE(group->hasManager());
}

namespace {

// A document whose block list holds one block (a line) and whose mesh table
// one triangle, with the objects whose symbols show them.
struct SymbolPartsDocument {
    SymbolPartsDocument()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        block = new cadBlock(&document);
        block->setAxis(pvector(Location2(0.0, -10.0), Vector2(0.0, 1.0, 10.0)));
        block->setWidth(10.0);
        block->addContentObject(new Line(pvector(Location2(0.0, -10.0), Location2(0.0, 0.0))));
        document.getGenInfo()->getCadBlocks().setAt(0, block);
        mesh.mFaces.push_back(triangle(1.0));
        meshId = document.getGenInfo()->addSymbolDxf(mesh);
    }
    static sym3DFace triangle(double size)
    {
        sym3DFace face;
        face.vertCount = 3;
        face.mVertices[1] = Location3(size, 0, 0);
        face.mVertices[2] = Location3(0, size, 0);
        return face;
    }
    // A symbol of the document showing its block and its mesh.
    std::shared_ptr<baseSymbol> makeSymbol()
    {
        auto symbol = std::make_shared<baseSymbol>(&document);
        symbol->setStoreIndices(0, meshId);
        return symbol;
    }
    Document document;
    cadBlock* block = nullptr;
    sym3DDxf mesh;
    int32_t meshId = -1;
};

// An object of several symbols, as cabinets hold their fronts and appliances.
class SymbolHolder : public Line {
public:
    SymbolHolder() : Line(pvector(Location2(0, 0), Vector2(1, 0))) {}
    int32_t numSymbols() const override { return int32_t(symbols.size()); }
    baseSymbol* getSymbol(int32_t index) const override { return symbols[size_t(index)].get(); }
    lobject* clone() const override { return new SymbolHolder(*this); }
    std::vector<std::shared_ptr<baseSymbol>> symbols;
};

int32_t filledSlots(const SparsePtrArray<sym3DDxf*>& array)
{
    int32_t n = 0;
    for (int32_t i = 0; i < array.size(); ++i) {
        n += array.getAt(i) != nullptr ? 1 : 0;
    }
    return n;
}

std::unique_ptr<SymbolSet> staleSymbolData()
{
    auto stale = std::make_unique<SymbolSet>();
    auto* old = new sym3DDxf;
    old->mFaces.push_back(SymbolPartsDocument::triangle(9.0));
    stale->addMesh(old);
    return stale;
}

} // namespace

TEST(LibraryElementTree, TheSymbolDataIsMadeAgainFromTheSymbolsOfTheObject)
{
    SymbolPartsDocument parts;
    auto symbol = parts.makeSymbol();
    libSymbolElement element(symbol);
    element.setSymbolData(staleSymbolData());
    element.rebuildSymbolData();

    const SymbolSet* data = element.getSymbolData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getBlocks().size(), 1);
    const cadBlock* copied = data->getBlocks().getAt(0);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, parts.block) << "the set holds a copy; the document keeps its block";
    EXPECT_EQ(copied->getBlockList().countObjects(), 1);
    EXPECT_EQ(copied->getWidth(), 10.0);
    EXPECT_FALSE(copied->hasManager()) << "a library block belongs to no document";
    EXPECT_EQ(parts.document.getGenInfo()->getCadBlocks().getAt(0), parts.block);
    ASSERT_EQ(filledSlots(data->getMeshes()), 1) << "the stale mesh went with the old set";
    EXPECT_TRUE(data->getMeshes().getAt(0)->isSameAs(parts.mesh));
    EXPECT_EQ(symbol->getBlockIndex(), 0);
    EXPECT_EQ(symbol->getGeometryIndex(), 0);
    EXPECT_FALSE(symbol->hasManager()) << "the symbol leaves its document";
    EXPECT_TRUE(symbol->hasLibrarySymbol());
    EXPECT_EQ(symbol->getLibraryElement(), &element) << "the element's own symbol shows the element's parts";

    // Symbols of one object that show equal meshes share one entry; a symbol
    // without parts takes none.
    auto holder = std::make_shared<SymbolHolder>();
    holder->symbols = {parts.makeSymbol(), parts.makeSymbol(), std::make_shared<baseSymbol>(nullptr)};
    libObjectElement holding(holder, false);
    holding.rebuildSymbolData();
    ASSERT_NE(holding.getSymbolData(), nullptr);
    EXPECT_EQ(filledSlots(holding.getSymbolData()->getMeshes()), 1);
    EXPECT_EQ(holder->symbols[0]->getGeometryIndex(), 0);
    EXPECT_EQ(holder->symbols[1]->getGeometryIndex(), 0);
    EXPECT_EQ(holder->symbols[2]->getGeometryIndex(), -1);
    EXPECT_EQ(holder->symbols[2]->getBlockIndex(), -1);
    EXPECT_NE(holder->symbols[0]->getBlockIndex(), holder->symbols[1]->getBlockIndex())
        << "each block copy has a slot of its own";
    EXPECT_EQ(holder->symbols[0]->getLibraryElement(), nullptr)
        << "the symbols of an object keep their own parts, not one element's";
    EXPECT_TRUE(holder->symbols[2]->hasLibrarySymbol());

    // Without symbol parts, or without an object, no set is kept, and the
    // old one is gone.
    libObjectElement plain(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))), false);
    plain.setSymbolData(staleSymbolData());
    plain.rebuildSymbolData();
    EXPECT_EQ(plain.getSymbolData(), nullptr);
    libObjectElement empty(nullptr, false);
    empty.setSymbolData(staleSymbolData());
    empty.rebuildSymbolData();
    EXPECT_EQ(empty.getSymbolData(), nullptr);
}

TEST(LibraryElementTree, ASymbolsMeshJoinsTheSymbolDataOnceAndTheBlocksLeaveTheDocument)
{
    SymbolPartsDocument parts;
    libObjectElement element(std::make_shared<Group>(), false);
    auto first = parts.makeSymbol();
    auto second = parts.makeSymbol();
    element.buildSymbolData(&parts.mesh, *first);
    const sym3DDxf equal(parts.mesh);
    element.buildSymbolData(&equal, *second);
    ASSERT_NE(element.getSymbolData(), nullptr);
    EXPECT_EQ(filledSlots(element.getSymbolData()->getMeshes()), 1);
    EXPECT_NE(element.getSymbolData()->getMeshes().getAt(0), &parts.mesh) << "the set keeps its own copy";
    EXPECT_EQ(first->getGeometryIndex(), 0);
    EXPECT_EQ(second->getGeometryIndex(), 0);
    EXPECT_FALSE(first->hasManager());
    EXPECT_TRUE(second->hasLibrarySymbol());

    // A symbol without a mesh leaves an element without symbol data so.
    libObjectElement bare(std::make_shared<Group>(), false);
    baseSymbol meshless(nullptr);
    bare.buildSymbolData(nullptr, meshless);
    EXPECT_EQ(bare.getSymbolData(), nullptr);
    EXPECT_TRUE(meshless.hasLibrarySymbol());

    // Leaving the document, the element's blocks give up their identity too.
    auto data = std::make_unique<SymbolSet>();
    auto* joined = new cadBlock(&parts.document);
    ASSERT_TRUE(joined->hasManager());
    data->addBlock(joined);
    element.setSymbolData(std::move(data));
    element.detachFromDocument();
    EXPECT_FALSE(joined->hasManager());
}

TEST(LibraryElementTree, ATreeIsWrittenFolderFirstThenEachChildsSubtreeInOrder)
{
    libFolder top;
    top.setName("Kitchen");
    libFolder sinks;
    sinks.setName("Sinks");
    auto line = std::make_shared<Line>(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    libObjectElement single(line, false);
    single.setName("Single");
    libElement lamp(true, 2);
    lamp.setName("Lamp");
    top.addChild(&sinks, true);
    sinks.addChild(&single, true);
    top.addChild(&lamp, true);

    const std::filesystem::path path = testing_support::makeTempFolder("libtree") / "tree.qvb";
    {
        pictIO file;
        ASSERT_GE(file.open(path.string(), 4), 0);
        top.writeTree(file);
        file.close();
    }
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    file.setVersion(kVersionNewest);
    std::vector<int16_t> types;
    std::vector<std::string> names;
    int16_t length = 0;
    while (const uint8_t* record = file.readRecord(length, false)) {
        const int16_t type = int16_t(record[2] | (record[3] << 8));
        if (type == libFolder::kTypeCode) {
            libFolder read;
            ASSERT_TRUE(file.readObject(read));
            names.push_back(read.getName());
        } else if (type == libObjectElement::kTypeCode) {
            libObjectElement read(nullptr, false);
            ASSERT_TRUE(file.readObject(read));
            names.push_back(read.getName());
        } else if (type == libElement::kTypeCode) {
            libElement read(true, -1);
            ASSERT_TRUE(file.readObject(read));
            names.push_back(read.getName());
        }
        types.push_back(type);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kitchen", "Sinks", "Single", "Lamp"}));
    EXPECT_EQ(types, (std::vector<int16_t>{libFolder::kTypeCode, libFolder::kTypeCode, libObjectElement::kTypeCode,
                                           libElement::kTypeCode}));
}

TEST(LibraryElementTree, AnElementKeepsACopyOfTheObjectItIsGiven)
{
    Line line(pvector(Location2(0.0, 0.0), Location2(5.0, 0.0)));
    libObjectElement element(nullptr, false);
    element.setObject(&line);
    ASSERT_NE(element.getObject(), nullptr);
    EXPECT_NE(element.getObject().get(), &line) << "the caller keeps its own object";
    line.setEndPoint(1, Location2(9.0, 0.0));
    EXPECT_EQ(static_cast<const Line&>(*element.getObject()).getEndPoint(ENDV).x, 5.0);
    const lobject* kept = element.getObject().get();
    element.setObject(nullptr);
    EXPECT_EQ(element.getObject().get(), kept) << "a null object changes nothing";
}

TEST(LibrarySymbolElement, NamesFollowTheUnits)
{
    struct Case {
        std::string stored;
        std::string imperial;
        std::string metric;
    };
    const Case cases[] = {
        {"A!B", "A", "B"},
        {"Plain", "Plain", "Plain"},
        {"Cut\x01!B", "Cut", "Cut"},
        {"A!B\x01tail", "A", "B"},
    };
    for (const Case& c : cases) {
        libSymbolElement element(nullptr);
        element.setName(c.stored);
        {
            MetricScope imperial(false);
            EXPECT_EQ(element.getName(), c.imperial) << c.stored;
        }
        {
            MetricScope metric(true);
            EXPECT_EQ(element.getName(), c.metric) << c.stored;
        }
        EXPECT_EQ(element.getName(true), c.stored);
    }
}

TEST(LibrarySymbolElement, RecordHoldsPlotDataAndLightsOfElectricalKinds)
{
    libSymbolDrawInfo info;
    info.lineCount = 0x01020304;
    info.plotDivisor = 0x0506;
    info.plotScale = 2.5f;
    info.extra = 0x0708;
    memoryBufferIOStream out;
    info.write(out);
    ASSERT_EQ(out.bytes().size(), 12u);
    EXPECT_EQ(out.bytes()[0], 0x04);
    EXPECT_EQ(out.bytes()[4], 0x06);
    EXPECT_EQ(out.bytes()[10], 0x08);

    libSymbolElement element(nullptr);
    element.setKind(libSymbolElement::kElectricalKind);
    element.setName("Lamp");
    element.applyDrawInfo(info);
    std::vector<std::unique_ptr<plight>> lights;
    for (int i = 0; i < 3; ++i) {
        auto light = std::make_unique<plight>(0);
        light->setHeight(10.0 * (i + 1));
        lights.push_back(std::move(light));
    }
    element.setLightSources(std::move(lights));
    const std::vector<uint8_t> bytes = written(element);

    libSymbolElement back(nullptr);
    readAt(back, kVersionNewest, bytes);
    ASSERT_EQ(back.getLightSources().size(), 3u);
    EXPECT_EQ(back.getLightSources()[2]->getHeight(), 30.0);
    EXPECT_EQ(back.getDrawInfo().lineCount, info.lineCount);
    EXPECT_EQ(back.getDrawInfo().extra, info.extra);
    EXPECT_EQ(written(back), bytes);

    // A record of version 487 has no light list; the same bytes without
    // the lights read whole.
    ElementFields fields;
    fields.kind = libSymbolElement::kElectricalKind;
    std::vector<uint8_t> old = elementRecord(487, fields);
    const std::vector<uint8_t> skipped = {1, 2, 3, 4, 5, 6, 7, 8, 3, 0, 0, 0, 'x', 'y', 'z', 0};
    old.insert(old.end(), skipped.begin(), skipped.end());
    old.insert(old.end(), out.bytes().begin(), out.bytes().end());
    old.insert(old.end(), {0, 0, 0, 0});
    libSymbolElement oldElement(nullptr);
    readAt(oldElement, 487, old);
    EXPECT_TRUE(oldElement.getLightSources().empty());
    EXPECT_EQ(oldElement.getDrawInfo().plotDivisor, info.plotDivisor) << "8 bytes and a text were skipped";

    // A light count beyond the record is refused before anything is made.
    libSymbolElement plain(nullptr);
    plain.setKind(libSymbolElement::kElectricalKind);
    std::vector<uint8_t> noLights = written(plain);
    noLights.resize(noLights.size() - 4);
    noLights.insert(noLights.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    libSymbolElement refused(nullptr);
    EXPECT_THROW(readAt(refused, kVersionNewest, noLights, false), baseIOStream::exception);
}

TEST(LibrarySymbolElement, FolderRecordHoldsItsChildCountOnly)
{
    libSymbolFolder folder;
    folder.setName("Lights");
    EXPECT_FALSE(folder.isItem());
    libSymbolElement a(nullptr);
    libSymbolElement b(nullptr);
    folder.addChild(&a, true);
    folder.addChild(&b, true);
    const std::vector<uint8_t> bytes = written(folder);
    libElement plain(true, -1);
    plain.setName("Lights");
    EXPECT_EQ(bytes.size(), written(plain).size() + 4) << "the element part and the count, no plot data";
    libSymbolFolder back;
    readAt(back, kVersionNewest, bytes);
    EXPECT_EQ(back.getChildCount(), 2);
    EXPECT_EQ(back.getName(), "Lights");
    EXPECT_EQ(written(back), bytes) << "a folder read without its children writes its count";
}

TEST(LibrarySymbolElement, AttachingPartsGivesTheSymbolItsKindAndTellsOfMissingParts)
{
    struct Case {
        int32_t kind;
        bool mesh;
        bool block;
        int meshErrors;
        int blockErrors;
    };
    const Case cases[] = {
        {1, false, false, 1, 1}, // a furnishing needs both
        {1, true, true, 0, 0},
        {5, true, false, 0, 0},  // cabinet fronts may go without a block
        {7, true, false, 0, 0},  // doors are not drawn by a block
        {16, true, false, 0, 1},
        {22, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        auto symbol = std::make_shared<baseSymbol>(nullptr);
        symbol->setSymbolKind(-1);
        libSymbolElement element(symbol);
        element.setKind(c.kind);
        if (c.mesh) {
            element.setMesh(std::make_unique<sym3DDxf>());
        }
        if (c.block) {
            element.setBlock(std::make_unique<cadBlock>());
        }
        testing_support::ReportWatch watch(true);
        element.attachSymbolParts();
        EXPECT_EQ(watch.count("314007864"), c.meshErrors) << c.kind;
        EXPECT_EQ(watch.count("314007865"), c.blockErrors) << c.kind;
        EXPECT_EQ(symbol->getSymbolKind(), c.kind);
        EXPECT_EQ(element.loadMesh(true) != nullptr, c.mesh);
        EXPECT_EQ(element.loadBlock(true) != nullptr, c.block);
    }
    // An element whose object is no symbol has nothing to attach.
    libSymbolElement line(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))));
    line.setKind(1);
    testing_support::ReportWatch watch(true);
    line.attachSymbolParts();
    EXPECT_TRUE(watch.added().empty());
}

TEST(LibrarySymbolElement, StoredPartsComeBackFromTheDatabase)
{
    const auto folder = testing_support::makeTempFolder("library_symbols");
    LibraryDatabase database((folder / "lib.brolt").string());
    auto element = std::make_shared<libSymbolElement>(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))));
    element->setName("Table!Tisch");
    element->setKind(1);
    libSymbolDrawInfo info;
    info.lineCount = 7;
    info.plotScale = 0.5f;
    element->applyDrawInfo(info);
    const int64_t id = database.storeLibraryObject(*element);
    const LibrarySymbolDataRecord stored = database.loadLibrarySymbolDataRecord(id);
    ASSERT_TRUE(stored.present);
    EXPECT_EQ(stored.drawInfo.size(), 12u) << "plot data is always stored";
    EXPECT_TRUE(stored.lightData.empty()) << "no lights: NULL";
    EXPECT_EQ(database.getElementName(id), "Table!Tisch") << "the raw name is stored";

    const auto loaded = std::dynamic_pointer_cast<libSymbolElement>(database.loadLibraryElement(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getDrawInfo().lineCount, 7);
    EXPECT_EQ(loaded->getDrawInfo().plotScale, 0.5f);
    EXPECT_TRUE(loaded->getLightSources().empty());

    // An electrical element with lights; then its light data damaged.
    auto lamp = std::make_shared<libSymbolElement>(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))));
    lamp->setKind(libSymbolElement::kElectricalKind);
    std::vector<std::unique_ptr<plight>> lights;
    lights.push_back(std::make_unique<plight>(0));
    lights.push_back(std::make_unique<plight>(0));
    lamp->setLightSources(std::move(lights));
    const int64_t lampId = database.storeLibraryObject(*lamp);
    const auto lampBack = std::dynamic_pointer_cast<libSymbolElement>(database.loadLibraryElement(lampId));
    ASSERT_NE(lampBack, nullptr);
    EXPECT_EQ(lampBack->getLightSources().size(), 2u);

    const auto before = database.getLibSymDataId(lampId);
    database.updateLibraryObject(lampId, *lamp);
    const auto after = database.getLibSymDataId(lampId);
    ASSERT_TRUE(before && after);
    EXPECT_NE(*before, *after) << "an update makes a new symbol row";
    EXPECT_EQ(database.loadLibrarySymbolDataRecord(lampId).drawInfo.size(), 12u);

    SQL::Command(database.getConnection(), "UPDATE LibrarySymbolData SET lightData = x'FFFFFF7F01';");
    EXPECT_EQ(database.loadLibraryElement(lampId), nullptr);
    EXPECT_EQ(libraryManager::getInstance().getDatabaseError(), 2);
}

TEST(LibrarySymbolElement, TheElementKeepsCopiesOfItsSymbolsPartsWhichTheSymbolThenShows)
{
    SymbolPartsDocument parts;
    auto symbol = parts.makeSymbol();
    libSymbolElement element(symbol);
    element.setName("Chair!Stuhl");
    EXPECT_EQ(symbol->getName(), "Chair!Stuhl") << "the symbol's name follows the element's";

    element.syncWithSymbol();
    ASSERT_NE(element.getMesh(), nullptr);
    EXPECT_TRUE(element.getMesh()->isSameAs(parts.mesh));
    EXPECT_NE(element.getMesh(), parts.document.getGenInfo()->getSymbolDxfMap().at(parts.meshId).get());
    ASSERT_NE(element.getBlock(), nullptr);
    EXPECT_NE(element.getBlock(), parts.block);
    EXPECT_EQ(element.getBlock()->getBlockList().countObjects(), 1);
    EXPECT_EQ(symbol->getLibraryElement(), &element);
    EXPECT_EQ(symbol->getMesh(false), element.getMesh()) << "the symbol shows the element's parts";
    EXPECT_EQ(symbol->getPlanBlock(), element.getBlock());

    // Stored and loaded again, the element's symbol shows the stored parts.
    {
        const auto folder = testing_support::makeTempFolder("library_symbol_parts");
        LibraryDatabase database((folder / "lib.brolt").string());
        libSymbolElement stored(parts.makeSymbol());
        stored.setKind(1);
        stored.syncWithSymbol();
        const int64_t id = database.storeLibraryObject(stored);
        const auto loaded = std::dynamic_pointer_cast<libSymbolElement>(database.loadLibraryElement(id));
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->getSymbol(), nullptr);
        ASSERT_NE(loaded->getMesh(), nullptr);
        EXPECT_EQ(loaded->getSymbol()->getLibraryElement(), loaded.get());
        EXPECT_EQ(loaded->getSymbol()->getMesh(false), loaded->getMesh());
        EXPECT_TRUE(loaded->getMesh()->isSameAs(parts.mesh));
    }

    // Parts handed out stay the element's; the block carries its name.
    const sym3DDxf* handed = element.loadMesh(true);
    ASSERT_NE(handed, nullptr);
    EXPECT_FALSE(handed->mOwnedCopy);
    ASSERT_NE(element.loadBlock(true), nullptr);
    EXPECT_EQ(element.loadBlock(true)->getName(), element.getQualifiedName());
    EXPECT_EQ(element.loadBlock(true)->getName(), gUseMetric != 0 ? "Stuhl" : "Chair");

    // A copy's symbol shows the copy's parts; deleting the copy leaves the
    // source's.
    {
        libSymbolElement copy(element);
        ASSERT_NE(copy.getSymbol(), nullptr);
        EXPECT_EQ(copy.getSymbol()->getLibraryElement(), &copy);
        EXPECT_NE(copy.getMesh(), element.getMesh());
        EXPECT_EQ(copy.getSymbol()->getMesh(false), copy.getMesh());
    }
    EXPECT_TRUE(element.getMesh()->isSameAs(parts.mesh));
    element.releaseSymbolParts();
    EXPECT_EQ(element.getMesh(), nullptr);
    EXPECT_EQ(element.getBlock(), nullptr);

    // An element of an object alone holds a copy for no document.
    const auto made = libSymbolElement::createFromObject(*parts.makeSymbol());
    ASSERT_NE(made->getSymbol(), nullptr);
    EXPECT_EQ(made->getSymbol()->getDocument(), nullptr);
    EXPECT_EQ(made->getSymbol()->getLibraryElement(), made.get());
    EXPECT_EQ(made->getKind(), -1);
    EXPECT_TRUE(made->isItem());
    const auto line = libSymbolElement::createFromObject(Line(pvector(Location2(0, 0), Vector2(1, 0))));
    EXPECT_EQ(line->getSymbol(), nullptr);
    ASSERT_NE(line->getObject(), nullptr);

    // Light sources are taken as copies, gaps left out.
    plight lamp(0);
    element.copyLightSources({&lamp, nullptr});
    ASSERT_EQ(element.getLightSources().size(), 1u);
    EXPECT_NE(element.getLightSources()[0].get(), &lamp);
    element.clearLightSources();
    EXPECT_FALSE(element.hasLightSources());
}

// --- Opening items, copyrights and the library copy --------------------------------

TEST(LibraryElementTree, OnlyItemsOfTheObjectsTheLibraryEditsOfferToOpen)
{
    const struct {
        const char* what;
        std::shared_ptr<lobject> object;
        bool opens;
    } rows[] = {
        {"material", std::make_shared<matDesc>(), true},
        {"line style", std::make_shared<lineStyle>(), true},
        {"image", std::make_shared<BillBoard>(nullptr), true},
        {"plant image", std::make_shared<plantImage>(nullptr), true},
        {"molding", std::make_shared<moldingObject>(nullptr), true},
        {"backdrop", std::make_shared<Backdrop>(), false},
        {"line", std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))), false},
        {"CAD block", std::make_shared<cadBlock>(), false},
        {"group", std::make_shared<Group>(), false},
    };
    for (const auto& row : rows) {
        libObjectElement element(row.object, false);
        EXPECT_EQ(element.canOpenFromLibrary(), row.opens) << row.what;
    }
    EXPECT_FALSE(libObjectElement(nullptr, false).canOpenFromLibrary()) << "an item without object";
    EXPECT_FALSE(libElement(true, 8).canOpenFromLibrary()) << "a plain element";
    EXPECT_FALSE(libFolder().canOpenFromLibrary()) << "a folder";
    EXPECT_FALSE(libSymbolElement(std::make_shared<baseSymbol>(nullptr)).canOpenFromLibrary()) << "a symbol";
    EXPECT_TRUE(libSymbolElement(std::make_shared<matDesc>()).canOpenFromLibrary())
        << "a symbol element opens what its object opens";
    libSymbolFolder symbols;
    EXPECT_FALSE(symbols.canOpenFromLibrary()) << "a symbol folder";
}

TEST(LibraryElementTree, TheCopyrightGoesToTheObjectAndComesBackFromIt)
{
    // A material element gives its copyright to the material, whose copies
    // keep it, so an element made again of such a copy takes it back.
    auto oak = std::make_shared<matDesc>();
    oak->setName("Oak");
    libObjectElement element(oak, false);
    element.setCopyright("(c) Maker's \"Woods\"");
    EXPECT_EQ(oak->getCopyright(), "(c) Maker's \"Woods\"");
    const auto again = libObjectElement::makeLibraryCopy(*oak);
    EXPECT_EQ(again->getCopyright(), "") << "a new element starts without one";
    again->refreshCopyright();
    EXPECT_EQ(again->getCopyright(), "(c) Maker's \"Woods\"");
    oak->setCopyright("");
    element.refreshCopyright();
    EXPECT_EQ(element.getCopyright(), "") << "the object's text, even an empty one";

    // The copyright is no part of what makes two materials the same, yet an
    // assignment between two such materials still carries it.
    matDesc plain;
    matDesc marked;
    marked.setCopyright("(c) Other");
    EXPECT_TRUE(static_cast<const privilegedObject&>(plain) == static_cast<const privilegedObject&>(marked));
    static_cast<privilegedObject&>(plain) = static_cast<const privilegedObject&>(marked);
    EXPECT_EQ(plain.getCopyright(), "(c) Other");

    // An object without library data leaves the element's copyright alone.
    libObjectElement line(std::make_shared<Line>(pvector(Location2(0, 0), Vector2(1, 0))), false);
    line.setCopyright("(c) Lines");
    line.refreshCopyright();
    EXPECT_EQ(line.getCopyright(), "(c) Lines");

    // A symbol element: the symbol's library data holds it; for cabinet
    // modules and architectural blocks the cabinet's; other objects none.
    auto symbol = std::make_shared<baseSymbol>(nullptr);
    libSymbolElement chair(symbol);
    chair.setName("Chair");
    chair.setCopyright("(c) Chairs");
    EXPECT_EQ(symbol->getCopyright(), "(c) Chairs");
    EXPECT_EQ(symbol->getSymbolName(), "Chair") << "the symbol keeps its name";
    symbol->setCopyright("(c) Newer");
    chair.refreshCopyright();
    EXPECT_EQ(chair.getCopyright(), "(c) Newer");
    for (const int32_t kind : {6, 19, 1}) {
        auto box = std::make_shared<cabinet>(cabinet::kBase, nullptr);
        libSymbolElement module(box);
        module.setKind(kind);
        module.setCopyright("(c) Boxes");
        const bool held = kind != 1;
        EXPECT_EQ(box->getCopyright(), held ? "(c) Boxes" : "") << kind;
        box->setCopyright("(c) Later");
        module.refreshCopyright();
        EXPECT_EQ(module.getCopyright(), held ? "(c) Later" : "") << kind;
    }
}

TEST(LibraryElementTree, ALoadedElementGivesItsStoredCopyrightToItsObject)
{
    const auto folder = testing_support::makeTempFolder("library_copyright");
    LibraryDatabase maker((folder / "maker.brolt").string());
    auto walnut = std::make_shared<matDesc>();
    walnut->setName("Walnut");
    libObjectElement element(walnut, true);
    element.setName("Walnut");
    element.setCopyright("x'); DROP TABLE Copyrights;--");
    const int64_t id = maker.storeLibraryObject(element);
    const SQL::Blob bytes = maker.loadLibraryObjectRecord(id).data;

    const auto loaded = maker.loadLibraryElement(id);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getPrivilegedObject(), nullptr);
    EXPECT_EQ(loaded->getPrivilegedObject()->getCopyright(), "x'); DROP TABLE Copyrights;--");

    // The user's own library keeps it for an item made of that material,
    // and the material's stored bytes carry none of it.
    LibraryDatabase user((folder / "user.brolt").string());
    const auto mine = libObjectElement::makeLibraryCopy(*loaded->getObject());
    mine->setName("My Walnut");
    mine->refreshCopyright();
    const int64_t myId = user.storeLibraryObject(*mine);
    EXPECT_EQ(user.getElementCopyright(myId), "x'); DROP TABLE Copyrights;--");
    EXPECT_EQ(user.loadLibraryObjectRecord(myId).data, bytes);
}

TEST(LibraryElementTree, ATerrainIsKeptAsItsLibraryCopyAndOtherObjectsAsClones)
{
    polyLine square;
    for (const auto& [a, b] : {std::pair{Location2(10, 10), Location2(60, 10)}, {Location2(60, 10), Location2(60, 60)},
                               {Location2(60, 60), Location2(10, 60)}, {Location2(10, 60), Location2(10, 10)}}) {
        square.appendEdge(new Line(pvector(a, b)));
    }
    TerrainSpace::Terrain ground(square);
    ground.setBaseElevation(7.0);
    const Location2 placed = ground.getInsertPoint();
    ASSERT_FALSE(placed.x == 0.0 && placed.y == 0.0);
    MakeCopyForLibraryVisitor visitor;
    static_cast<const lobject&>(ground).accept(visitor);
    auto* copy = dynamic_cast<TerrainSpace::Terrain*>(visitor.getResult().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &ground);
    EXPECT_EQ(copy->getBaseElevation(), 7.0);
    EXPECT_TRUE(copy->getElevationPoints().empty());

    const auto element = libObjectElement::makeLibraryCopy(ground);
    auto* kept = dynamic_cast<TerrainSpace::Terrain*>(element->getObject().get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getInsertPoint().x, 0.0);
    EXPECT_EQ(kept->getInsertPoint().y, 0.0);
    EXPECT_EQ(ground.getInsertPoint().x, placed.x) << "the plan's terrain stays where it was";
    EXPECT_EQ(ground.getInsertPoint().y, placed.y);

    matDesc oak;
    oak.setName("Oak");
    const std::shared_ptr<lobject> material = makeCopyForLibrary(oak);
    ASSERT_NE(dynamic_cast<matDesc*>(material.get()), nullptr);
    EXPECT_NE(material.get(), &oak);
    EXPECT_EQ(static_cast<matDesc&>(*material).getName(), "Oak");
    lobject plain;
    EXPECT_EQ(makeCopyForLibrary(plain), nullptr) << "an object that cannot copy itself";
}
