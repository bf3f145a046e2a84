// A library symbol that joins another document takes its plan block and its
// mesh into that document's tables, once, whichever way it gets there: asked
// to join, moved, copied into a plan, placed from a library, or with the
// object that owns it; a symbol read from a stream joins the stream's
// document without copying anything, the stream bringing its tables.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

namespace {

// A block without content whose box runs the given length along +y: blocks
// are told apart (and found equal) by their boxes.
cadBlock* boxBlock(Document& document, double length)
{
    auto* block = new cadBlock(&document);
    block->setAxis(pvector(Location2(0.0, -length), Vector2(0.0, 1.0, length)));
    block->setWidth(10.0);
    return block;
}

// One triangle of the given size.
sym3DDxf triangleMesh(double size)
{
    sym3DDxf mesh;
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[1] = Location3(size, 0, 0);
    face.mVertices[2] = Location3(0, size, 0);
    mesh.mFaces.push_back(face);
    return mesh;
}

// Two documents with a floor each. The source's tables hold three blocks
// (boxes 1, 2 and 3 long) and three meshes (triangles 1, 2 and 3 wide); the
// symbol shows the third of each, whose ids name other entries in the
// target. The target already holds a block (box 9) and a mesh (triangle 9).
struct TwoDocuments {
    TwoDocuments()
    {
        for (Document* document : {&source, &target}) {
            document->setGenInfo(std::make_unique<genPlanInfo>(document));
            document->setFloorPlan(1, std::make_unique<plan>(document));
        }
        for (int i = 0; i < 3; ++i) {
            sourceInfo().getCadBlocks().setAt(i, boxBlock(source, i + 1.0));
            sourceInfo().addSymbolDxf(triangleMesh(i + 1.0));
        }
        targetInfo().getCadBlocks().setAt(0, boxBlock(target, 9.0));
        targetInfo().addSymbolDxf(triangleMesh(9.0));
        symbol = std::make_unique<baseSymbol>(&source);
        symbol->setStoreIndices(2, 2);
    }
    genPlanInfo& sourceInfo() { return *source.getGenInfo(); }
    genPlanInfo& targetInfo() { return *target.getGenInfo(); }
    plan& sourceFloor() { return *source.getFloorPlan(1); }
    plan& targetFloor() { return *target.getFloorPlan(1); }

    // The symbol is in the target with the target's ids of the block (the
    // first free slot, 1) and of the mesh (the first free id, 1), each of
    // which is there once beside what the target held; the source keeps
    // its own tables.
    void expectJoinedOnce(const baseSymbol& joined, const std::string& what)
    {
        EXPECT_EQ(joined.getDocument(), &target) << what;
        EXPECT_EQ(targetInfo().getCadBlocks().countObjects(), 2) << what;
        EXPECT_EQ(targetInfo().getSymbolDxfMap().size(), 2u) << what;
        EXPECT_EQ(joined.getBlockIndex(), 1) << what;
        EXPECT_EQ(joined.getGeometryIndex(), 1) << what;
        const cadBlock* block = joined.getPlanBlock();
        ASSERT_NE(block, nullptr) << what;
        EXPECT_EQ(block, targetInfo().getCadBlocks().getAt(1)) << what;
        EXPECT_DOUBLE_EQ(block->getAxis().getLength(), 3.0) << what;
        const sym3DDxf* mesh = joined.getMesh(false);
        ASSERT_NE(mesh, nullptr) << what;
        EXPECT_EQ(mesh, targetInfo().getSymbolDxfMap().at(1).get()) << what;
        EXPECT_TRUE(mesh->isSameAs(triangleMesh(3.0))) << what;
        EXPECT_EQ(sourceInfo().getCadBlocks().countObjects(), 3) << what;
        EXPECT_EQ(sourceInfo().getSymbolDxfMap().size(), 3u) << what;
    }

    Document source;
    Document target;
    std::unique_ptr<baseSymbol> symbol;
};

TEST(SymbolDocumentTransfer, EveryWayIntoAnotherDocumentTakesTheBlockAndTheMeshOnce)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        // Brings the fixture's symbol into the target; answers the symbol
        // that shows there (the symbol or its copy).
        std::function<const baseSymbol*(TwoDocuments&)> join;
    };
    // A placed object's copy of its symbol, kept with the object.
    std::vector<std::unique_ptr<SymbolObject>> objects;
    const Case cases[] = {
        {"asked to join the other document",
         [](TwoDocuments& d) {
             d.symbol->setDocument(d.target);
             return d.symbol.get();
         }},
        {"moved into the other document",
         [](TwoDocuments& d) {
             d.symbol->transferToDocument(d.target);
             return d.symbol.get();
         }},
        {"copied into a floor of the other document",
         [](TwoDocuments& d) {
             d.symbol->copyGeometryToPlan(d.targetFloor());
             return d.symbol.get();
         }},
        {"with its object moved to a floor of the other document",
         [&objects](TwoDocuments& d) {
             objects.push_back(std::make_unique<SymbolObject>(*d.symbol, &d.sourceFloor()));
             objects.back()->moveToPlan(&d.targetFloor(), &d.sourceFloor());
             return objects.back()->getLinkedSymbol();
         }},
        {"placed from the library into a floor of the other document, twice",
         [&objects](TwoDocuments& d) {
             for (int i = 0; i < 2; ++i) {
                 objects.emplace_back(SymbolObject::createAt(nullptr, &d.targetFloor(), Location2(i, 0), *d.symbol));
             }
             return objects.front()->getLinkedSymbol();
         }},
    };
    for (const Case& c : cases) {
        TwoDocuments documents;
        const baseSymbol* joined = c.join(documents);
        ASSERT_NE(joined, nullptr) << c.what;
        documents.expectJoinedOnce(*joined, c.what);
        for (const auto& object : objects) {
            ASSERT_NE(object->getLinkedSymbol(), nullptr) << c.what;
            documents.expectJoinedOnce(*object->getLinkedSymbol(), c.what);
        }
        objects.clear();
    }
}

TEST(SymbolDocumentTransfer, ALooseSymbolJoiningADocumentTakesItsBlockSourcesMeshThere)
{
    UnitSystemGuard imperial(false);
    TwoDocuments documents;
    libSymbolElement element(nullptr);
    element.setMesh(std::make_unique<sym3DDxf>(triangleMesh(3.0)));
    const_cast<sym3DDxf*>(element.getMesh())->mTableIndex = 4;
    baseSymbol loose(nullptr);
    loose.setBlockSource(&element);
    loose.setStoreIndices(-1, 4);
    ASSERT_NE(loose.getMesh(false), nullptr);
    loose.setDocument(documents.target);
    EXPECT_EQ(loose.getDocument(), &documents.target);
    EXPECT_EQ(loose.getGeometryIndex(), 1);
    // The id names the target's entry now, not the element's.
    EXPECT_EQ(loose.getBlockSource(), nullptr);
    ASSERT_NE(loose.getMesh(false), nullptr);
    EXPECT_EQ(loose.getMesh(false), documents.targetInfo().getSymbolDxfMap().at(1).get());
}

TEST(SymbolDocumentTransfer, ASymbolReadJoinsTheStreamsDocumentWithoutCopyingIntoItsTables)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol written(&document);
    memoryBufferIOStream out;
    out.setDocument(&document);
    written.write(out);

    // The stored id (the first four bytes) is one no document keeps, so the
    // symbol read joins under a new one.
    std::vector<uint8_t> bytes = out.bytes();
    ASSERT_GE(bytes.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        bytes[i] = 0xF0;
    }
    bytes[3] = 0x0F;

    // A symbol of a library element reads it: it joins the stream's
    // document, and the element's mesh stays out of the document's table,
    // as the tables come with the stream.
    libSymbolElement element(nullptr);
    element.setMesh(std::make_unique<sym3DDxf>(triangleMesh(3.0)));
    baseSymbol read(nullptr);
    read.setLibraryElement(&element);
    memoryBufferIOStream in(bytes);
    in.setDocument(&document);
    read.read(in);
    EXPECT_EQ(read.getDocument(), &document);
    EXPECT_TRUE(document.getGenInfo()->getSymbolDxfMap().empty());
    EXPECT_EQ(read.getGeometryIndex(), -1);
}

// A block 10 wide and 10 long along +y holding one line from the given
// start to (0, 0).
cadBlock* lineBlock(Document& document, const Location2& start)
{
    cadBlock* block = boxBlock(document, 10.0);
    block->addContentObject(new Line(pvector(start, Location2(0.0, 0.0))));
    block->registerContents();
    return block;
}

TEST(SymbolDocumentTransfer, PlacingSymbolsKeepsOneBlockForEachDrawingOfLines)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        Location2 secondLineStart; // of the second symbol's block
        int32_t blocksKept;
    };
    const Case cases[] = {
        {"the same symbol placed twice", Location2(0.0, -10.0), 1},
        {"a symbol whose block differs in its line", Location2(2.0, -10.0), 2},
    };
    for (const Case& c : cases) {
        TwoDocuments d;
        d.sourceInfo().getCadBlocks().setAt(3, lineBlock(d.source, Location2(0.0, -10.0)));
        d.sourceInfo().getCadBlocks().setAt(4, lineBlock(d.source, c.secondLineStart));
        baseSymbol first(&d.source);
        first.setStoreIndices(3, 0);
        baseSymbol second(&d.source);
        second.setStoreIndices(4, 0);
        const int32_t held = d.targetInfo().getCadBlocks().countObjects();
        std::vector<std::unique_ptr<SymbolObject>> placed;
        for (const baseSymbol* symbol : {&first, &second, &first, &second}) {
            placed.emplace_back(
                SymbolObject::createAt(nullptr, &d.targetFloor(), Location2(double(placed.size()), 0), *symbol));
            ASSERT_NE(placed.back()->getLinkedSymbol(), nullptr) << c.what;
        }
        EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), held + c.blocksKept) << c.what;
        EXPECT_EQ(placed[0]->getLinkedSymbol()->getBlockIndex(), placed[2]->getLinkedSymbol()->getBlockIndex())
            << c.what;
        EXPECT_EQ(placed[1]->getLinkedSymbol()->getBlockIndex() == placed[0]->getLinkedSymbol()->getBlockIndex(),
                  c.blocksKept == 1)
            << c.what;
    }
}

} // namespace
