// Gutters: their kind and default profile, their copies with and without
// loops, their record, and the roof material old files give them.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/PolyLineRecordBytes.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/baseIOStream.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "common/MatDataFolder.h"
#include "model/LayerID.h"
#include "edit/EditObjectCopy.h"
#include "roof/Gutter.h"
#include "roof/roofParms.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Joins each point to the next, so n points give n - 1 edges and a single point or an empty list
// gives none. The ring is not closed here: a caller that wants one repeats the first point at the
// end and calls setClosed itself. Writing the test as i + 1 < size() matters, because size() - 1
// would wrap round to a huge value for an empty list.
void addEdges(polyLine& path, const std::vector<Location2>& points)
{
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        path.appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
}

} // namespace

TEST(Gutter, ItIsAMoldingPolylineOfItsOwnKindWithTheDefaultProfile)
{
    // Declared ahead of the gutter, so the guard is in force when the constructor makes the
    // default profile and is released only after the gutter is gone.
    UnitSystemGuard units(false);
    Gutter gutter;
    EXPECT_EQ(gutter.which(), 269);
    EXPECT_EQ(gutter.getRecordType(), 269);
    EXPECT_EQ(gutter.getPolyType(), 9);
    EXPECT_EQ(loadResourceString(gutter.getTypeNameStringId()), "Gutter");
    EXPECT_EQ(loadResourceString(gutter.getTypeNameStringId2()), "Representative 5' section shown.");
    LayerID layer;
    gutter.getTypeLayerId(layer);
    EXPECT_EQ(layer.value(), -54);
    EXPECT_FALSE(gutter.isClosed());

    // Nothing was added to this gutter, so the one profile comes from its constructor. The
    // assertion stops the test before getMoldingAt(0) is used on an empty list.
    ASSERT_EQ(gutter.countMoldings(), 1);
    const moldingObject* profile = gutter.getMoldingAt(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getIndex(), moldingObject::kGutter);
    // These sizes agree with the outline checked below, which reaches from x 0 to 4 and from y 0
    // down to -3.
    EXPECT_DOUBLE_EQ(profile->getProjection(), 4.0);
    EXPECT_DOUBLE_EQ(profile->getHeight(), 3.0);
    EXPECT_DOUBLE_EQ(profile->getElevation(), 0.0);
    EXPECT_EQ(profile->getMaterialNumber(0), -24);
    EXPECT_EQ(profile->getProfileName(), "Default Gutter");
    const auto* outline = dynamic_cast<const MoldingProfile*>(profile->getProfileSource());
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->numEdges(), 3);
    EXPECT_FALSE(outline->isClosed()) << "the top of the gutter stays open";
    // Three open edges have four corners: down 3, across 3, then up and out to (4, 0). The loop
    // compares the start of each edge, which covers the first three corners, and the end of the
    // last edge is compared after it.
    const Location2 expected[4] = {{0, 0}, {0, -3}, {3, -3}, {4, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(outline->getLine(i).getEndPoint(STARTV), expected[i]) << i;
    }
    EXPECT_EQ(outline->getLine(2).getEndPoint(ENDV), expected[3]);
}

TEST(Gutter, CopiesKeepTheProfilesAndTakeLoopsOnlyWhenAsked)
{
    UnitSystemGuard units(false);
    Gutter outer;
    // Five points with the first repeated give the four sides of a 100 by 50 ring.
    addEdges(outer, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    outer.setClosed(true);
    // Made with new and never deleted here, since addContained hands it to the outer gutter. Its
    // corners lie between 10 and 20 both ways, well inside the outer ring.
    auto* loop = new Gutter();
    addEdges(*loop, {{10, 10}, {20, 10}, {20, 20}, {10, 10}});
    loop->setClosed(true);
    ASSERT_TRUE(outer.addContained(loop, true));
    // A number other than the default -24, so finding 61 in the copy shows that the profile was
    // copied and not made afresh.
    outer.getMoldingAt(0)->setMaterialNumber(0, 61);

    Gutter copy(outer, true);
    EXPECT_EQ(copy.countMoldings(), 1) << "no second default profile";
    EXPECT_EQ(copy.getMoldingAt(0)->getMaterialNumber(0), 61);
    ASSERT_NE(copy.getNextLoop(), nullptr);
    EXPECT_NE(dynamic_cast<Gutter*>(copy.getNextLoop()), nullptr) << "the loop comes as a gutter";
    // A different pointer means the copy has a loop of its own and does not share the one held by
    // the outer gutter.
    EXPECT_NE(copy.getNextLoop(), loop);

    // clone() returns a plain lobject pointer that the caller must delete, hence the unique_ptr.
    // The cast below only borrows it.
    std::unique_ptr<lobject> clone(outer.clone());
    auto* cloned = dynamic_cast<Gutter*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getNextLoop(), nullptr) << "a clone has no loops";
    EXPECT_EQ(cloned->numEdges(), 4);

    // From a molding polyline of kind 19.
    ExtrusionPolyLine molding;
    // This source is given a path but no profile. The gutter made from it takes the single edge,
    // changes the kind from 19 to 9 and still ends up with one profile.
    addEdges(molding, {{0, 0}, {30, 0}});
    ASSERT_EQ(molding.getPolyType(), 19);
    Gutter along(molding, true);
    EXPECT_EQ(along.getPolyType(), 9);
    EXPECT_EQ(along.numEdges(), 1);
    EXPECT_EQ(along.countMoldings(), 1) << "the default profile";
}

TEST(Gutter, TheNewestRecordRoundTrips)
{
    UnitSystemGuard units(false);
    Gutter written;
    addEdges(written, {{0, 0}, {120, 0}, {120, 60}});
    written.setElevation(96.0);
    written.getMoldingAt(0)->setMaterialNumber(0, 17);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);

    Gutter read;
    memoryBufferIOStream in(out.bytes());
    // The input stream is made from the bytes alone, so the version they were written at has to be
    // set before reading. The layout that read expects depends on it.
    in.setVersion(kVersionNewest);
    read.read(in);
    // Nothing may be left over: a reader that takes fewer bytes than the writer put out would
    // leave whatever follows in a stream out of step.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.numEdges(), 2);
    EXPECT_DOUBLE_EQ(read.getElevation(), 96.0);
    EXPECT_EQ(read.getPolyType(), 9);
    // The constructor had already given this gutter a default profile. A count of 1 shows that
    // reading replaces the list, where appending to it would give 2.
    ASSERT_EQ(read.countMoldings(), 1) << "exactly the stored profiles";
}

TEST(Gutter, ANewGutterWritesWhatItReadsBack)
{
    // The roof defaults hold a new gutter: a document saved, opened and
    // saved again must write it the same way.
    UnitSystemGuard units(false);
    // Left without edges or changed settings, so the empty path is covered as well.
    Gutter fresh;
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    fresh.write(out);
    Gutter read;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
    read.write(again);
    // Comparing whole buffers covers fields that no single check names. A default profile added
    // during reading, for example, would make the second record differ.
    EXPECT_EQ(again.bytes(), out.bytes());
}

// Files from before gutters stored their profiles get the default profile
// at the head of the list; from then on the list is exactly what is stored
// (here: none).
TEST(Gutter, OnlyFilesBeforeStoredProfilesGetTheDefaultProfile)
{
    UnitSystemGuard units(false);
    // The two versions on either side of the change: the last without stored profiles and the
    // first with them.
    for (const int32_t v : {kVersionGutterProfiles - 1, kVersionGutterProfiles}) {
        SCOPED_TRACE(v);
        // The record is put together by hand because the old layout is needed too, and each pass
        // must control exactly what the profile list holds.
        poly_bytes::Bytes bytes = poly_bytes::moldingPolyLineBody(v, 0, Gutter::kGutterKind);
        bytes.i32(0);      // an empty profile list
        bytes.u8(0).u8(0); // no molding outlines
        memoryBufferIOStream in(bytes.get());
        in.setVersion(v);
        Gutter read;
        // Takes away the profile the constructor made, so one found after reading can only have
        // come from read.
        read.getMoldings().deleteAll();
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.getPolyType(), Gutter::kGutterKind);
        EXPECT_DOUBLE_EQ(read.getElevation(), 5.0);
        if (v < kVersionGutterProfiles) {
            ASSERT_EQ(read.countMoldings(), 1);
            EXPECT_EQ(read.getMoldingAt(0)->getProfileName(), "Default Gutter");
            EXPECT_EQ(read.getMoldingAt(0)->getMaterialNumber(0), Gutter::kDefaultProfileMaterial);
        } else {
            EXPECT_EQ(read.countMoldings(), 0);
        }
    }
}

// The copy an edit works on keeps the loops, a clone drops them; a gutter
// made from the template takes the template's profiles and keeps its path.
TEST(Gutter, TheEditCopyKeepsLoopsAndTheTemplateGivesItsProfiles)
{
    UnitSystemGuard units(false);
    Gutter outer;
    addEdges(outer, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    outer.setClosed(true);
    auto* loop = new Gutter();
    addEdges(*loop, {{10, 10}, {20, 10}, {20, 20}, {10, 10}});
    loop->setClosed(true);
    ASSERT_TRUE(outer.addContained(loop, true));

    // The copy is held in a named variable because the pointer taken from it below is a bare one
    // and owns nothing.
    const EditObjectCopy editCopy = outer.makeEditCopy();
    auto* edited = dynamic_cast<Gutter*>(editCopy.getFirst().get());
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(edited->getNextLoop(), nullptr) << "the edit copy keeps its loop";
    EXPECT_NE(dynamic_cast<Gutter*>(edited->getNextLoop()), nullptr);
    EXPECT_EQ(edited->getNextLoop()->numEdges(), 3);
    std::unique_ptr<lobject> clone(outer.clone());
    EXPECT_EQ(dynamic_cast<Gutter*>(clone.get())->getNextLoop(), nullptr);

    roofParms defaults(nullptr);
    // The template now has two profiles, the first in material 45, while the gutter below has one
    // in material 12. Ending with two profiles and 45 in front shows that the old list was
    // replaced; appending would give three with 12 still first.
    defaults.getDefaultGutter().getMoldingAt(0)->setMaterialNumber(0, 45);
    defaults.getDefaultGutter().addMolding(Gutter::makeDefaultProfile());
    Gutter own;
    addEdges(own, {{0, 0}, {40, 0}});
    own.getMoldingAt(0)->setMaterialNumber(0, 12);
    own.takeRoofDefaults(defaults);
    ASSERT_EQ(own.countMoldings(), 2);
    EXPECT_EQ(own.getMoldingAt(0)->getMaterialNumber(0), 45);
    EXPECT_NE(own.getMoldingAt(0), defaults.getDefaultGutter().getMoldingAt(0)) << "a copy, not the template's";
    EXPECT_EQ(own.numEdges(), 1) << "the path stays";
    EXPECT_DOUBLE_EQ(own.getLine(0).getLength(), 40.0);

    // Outside a document only the gutter's own profile is collected.
    std::vector<lobject*> profiles;
    EXPECT_TRUE(own.takeMoldingAt(1, profiles));
    ASSERT_EQ(profiles.size(), 1u);
    // The collected pointer is the gutter's own profile and not a copy, so the vector must not
    // delete it.
    EXPECT_EQ(profiles[0], own.getMoldingAt(1));
}

// A gutter's swept faces are of the gutter's own face kind; a molding
// polyline's keep the molding kind.
TEST(Gutter, ItsFacesAreOfTheGuttersKind)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    Gutter gutter;
    addEdges(gutter, {{0, 0}, {120, 0}, {120, 60}});
    gutter.setElevation(96.0);
    // Called once the path and elevation are set and before any faces are built from them.
    gutter.recalculate();
    ExtrusionPolyLine molding;
    addEdges(molding, {{0, 100}, {120, 100}});
    // The same profile as the gutter's default, so a difference in face kind comes from the object
    // and not from the shape that is swept.
    molding.addMolding(Gutter::makeDefaultProfile());
    molding.recalculate();
    for (const auto& [object, kind] : std::vector<std::pair<ExtrusionPolyLine*, int32_t>>{
             {&gutter, Gutter::kFaceKind}, {&molding, ExtrusionPolyLine::kMoldingFaceKind}}) {
        // A new model for each object, otherwise the gutter's faces would still be there when the
        // molding's are checked.
        plan3D model(&floor, document.getGenInfo());
        object->build3DFaces(model);
        int32_t faces = 0;
        for (const auto& face : model.getFaces()) {
            if (face != nullptr) {
                ++faces;
                EXPECT_EQ(int32_t(face->mKind), kind);
            }
        }
        // Without this the test would pass when no face was built at all, as the loop would have
        // nothing to compare.
        EXPECT_GT(faces, 0);
    }
}

// Placed in a plan, a gutter marks the document's fascia and gutters for a
// rebuild; told to skip, it leaves them.
TEST(Gutter, PlacingItAsksForTheFasciaAndGuttersAgain)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    auto* gutter = new Gutter();
    addEdges(*gutter, {{0, 0}, {100, 0}});
    floor->getPicture().addObject(gutter);
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        genPlanInfo& info = *document.getGenInfo();
        // The valid bit is set again in each pass, so neither result depends on the pass before.
        // Or-ing it in leaves the other build flags as they were.
        info.setBuildFlags(info.getBuildFlags() | genPlanInfo::kFasciaValid);
        ASSERT_FALSE(document.fasciaInvalid());
        gutter->registerWithDocument(floor, skip);
        EXPECT_EQ(document.fasciaInvalid(), !skip);
    }
}

// Each profile of a gutter is a row of the gutter item of the roof section
// of the materials list, its size and run length as a molding's.
TEST(Gutter, ItsMaterialsRowIsTheGutterItemOfTheRoofSection)
{
    // A small data file of the test's own, so the texts and item numbers expected below are fixed
    // here. It has a gutter item in both blocks, 41 under R and 150 under T, which lets the row
    // show which one was used.
    testing_support::DataFolderGuard data("UNITTEXT\n"
                                          "EA,LF,SF,SY,CY,CF,BF,LB,GAL\n"
                                          "\n"
                                          "UNITTEXTM\n"
                                          "EA,M,M2,M2,M3,M3,M3,KG,L\n"
                                          "\n"
                                          "ITEM\n"
                                          "R\n"
                                          "2\n"
                                          "40 Flashing,%d in\n"
                                          "41 Gutter,%d in wide\n"
                                          "\n"
                                          "ITEM\n"
                                          "T\n"
                                          "1\n"
                                          "150 Gutter molding,%d in\n");
    UnitSystemGuard units(false);
    Gutter gutter;
    addEdges(gutter, {{0, 0}, {120, 0}});
    matList list;
    gutter.addMaterialListItems(list);
    EXPECT_TRUE(list.rows(16).empty()) << "a gutter is not listed as a molding";
    const std::vector<matRecord>& rows = list.rows(Gutter::kListSection);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getItemNumber(), 41);
    // The item's text, then the profile's name as on a molding row.
    EXPECT_EQ(rows[0].getDescription(), "Gutter: Default Gutter");
    // The default profile stands 3 high: 48 sixteenths, 3 in.
    EXPECT_EQ(rows[0].getSize(), "3 in wide");
    // The count is the run length: the path's single edge is 120 long.
    EXPECT_EQ(rows[0].getCount(), 120);
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

// The program's own data file has the gutter item.
TEST(Gutter, TheProgramsDataFileHasTheGutterItem)
{
    // No data folder is put in place here, unlike the test above, so the texts are not taken from
    // a table written by the test.
    Gutter gutter;
    matRecord row;
    moldingObject profile(nullptr);
    EXPECT_EQ(gutter.setMaterialRowKind(row, profile), 9);
    EXPECT_FALSE(row.getDescription().empty());
    // Checking for an empty text is not enough, because a message saying the item cannot be found
    // would also be non-empty.
    EXPECT_EQ(row.getDescription().find("Cannot find"), std::string::npos) << row.getDescription();
}
