// Openings and windows read from files of every version: each older layout
// gives today's members, damaged counts are repaired, records cut short are
// refused; a record written today comes back whole, and a copy names no
// mate and belongs to no mulled unit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Angles.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "model/privilegedObject.h"
#include "document/StepTrace.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using testing_support::ReportWatch;

// The struct adds no writer of its own. The record builders below return it, so a whole record is
// made by appending one part's bytes to another's and then handing get() or data to a stream.
struct Bytes : testing_support::LittleEndianBytes<Bytes> {};

// Builds the small document these tests read into: the plan defaults and one floor at index 1, the
// index that getFloorPlan(1) asks for later. Both are moved in as unique pointers, so raw pointers
// taken from the document must not be used after the returned pointer has gone.
std::unique_ptr<Document> planDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// The bytes a reader of the version takes of a part that holds nothing:
// zero bytes are empty texts and empty lists.
template <class Read>
std::vector<uint8_t> emptyPartAt(int32_t version, Read read)
{
    // The reader itself runs over a buffer of zeros and tell() then says how many bytes it took,
    // so the layouts of the base classes need not be repeated here. This works while a part made
    // of zeros takes no more than 4096 bytes; a larger one would run off the end of the buffer.
    memoryBufferIOStream in(std::vector<uint8_t>(4096, 0));
    in.setVersion(version);
    read(in);
    return std::vector<uint8_t>(static_cast<size_t>(in.tell()), 0);
}

// The base parts of an opening's record in the layout of the version.
Bytes basePartsAt(int32_t version)
{
    // The parts stand in the order in which the opening's reader takes them: old padding,
    // privileged part, material list, label settings, identity. Swapping two appends would keep
    // the length right but feed bytes to the wrong reader, so the order matters as much as the
    // sizes.
    Bytes bytes;
    if (version < kVersionObjectUnpadded) {
        bytes.zeros(4);
    }
    bytes.append(emptyPartAt(version, [](baseIOStream& s) { privilegedObject().readPrivileged(s); }));
    bytes.append(emptyPartAt(version, [](baseIOStream& s) { materialListComponentObj().read(s); }));
    if (version >= kVersionLabelSettings) {
        // A label mode of 0 and an empty text. An opening whose label settings should matter gets
        // them through setLabelSettings in the round trip test instead.
        bytes.i16(0).str("");
    }
    if (version >= kVersionOpeningIdentity) {
        bytes.u32(0xFFFFFFFFu);
    }
    return bytes;
}

// The fields of an opening's record as a file of some version holds them.
struct OldOpening {
    // The defaults describe a plain opening that needs no repair: 36 in wide, from 44 in to 80 in
    // up. Heights are in sixteenths of an inch, so 80 * 16 is 1280. A test changes the one or two
    // fields it is about and leaves the others alone.
    double along = 60.0;
    double width = 36.0;
    double depth = 0.0; // model units; stored as a double before version 159
    int16_t labelAcross = -12;
    int32_t top = 80 * 16;
    int32_t bottom = 44 * 16;
    int16_t side = 0;
    uint8_t sizeByte = 10; // the one size byte before version 163
    uint8_t archType = 0;
    int16_t archHeight = 0;
    uint8_t shapeCount = 0;
    // 255 is the mark for an unset size while sizes are bytes. The newest layout has 16 bits for a
    // size and marks it with 32766, so the builder below translates the one into the other.
    std::vector<uint8_t> sizeBytes = std::vector<uint8_t>(8, 255);
    uint32_t flags = 0;
    // The two rough opening values of the older layouts. The newest layout has three, and the
    // builder then writes the second value twice.
    int16_t roughA = 32766;
    int16_t roughB = 32766;
    int16_t muntinWidth = 10;
    int16_t sillSlope = 0;
    int32_t placed = 0; // before version 939: whether it sat in a wall
    uint8_t options = 0;

    // Writes the fields in file order, each branch being one threshold at which a field appeared,
    // went away or changed its width. The helpers that read the result compare the stream position
    // with the length of these bytes, so a branch that is one byte off fails even where the
    // members happen to look right.
    Bytes at(int32_t v) const
    {
        Bytes b = basePartsAt(v);
        b.f64(along).f64(width);
        if (v >= kVersionOpeningShortOffsets) {
            // From this version on the depth is a count of fine steps: 2.5 in would be 2.5 * 16 =
            // 40. With it come the label's two offsets and the arch radius of 160. The older
            // layout stores none of these three, so there the reader has to supply them.
            b.i16(static_cast<int16_t>(depth * 16)).i16(0).i16(labelAcross).i16(160);
        } else {
            b.f64(depth);
        }
        if (v >= kVersionOpeningLongHeights) {
            b.i32(top).i32(bottom);
        } else {
            // The older heights have 16 bits. The cast loses nothing for the default heights of
            // 1280 and 704, but a test with heights near the ends of the 32-bit range cannot use
            // these versions.
            b.i16(static_cast<int16_t>(top)).i16(static_cast<int16_t>(bottom));
        }
        if (v < kVersionOpeningPlacedInWall) {
            b.i32(placed);
        }
        b.i16(side);
        if (v < kVersionOpeningUnpadded) {
            b.u8(0);
        }
        if (v < kVersionOpeningTrimSizes) {
            // This byte changes its role and then goes: a colour at first, an unread zero between
            // the two thresholds, and nothing in the newest layout.
            b.u8(255); // old colour
        } else if (v < kVersionOpeningRecordCurrent) {
            b.u8(0);
        }
        b.u8(options); // option bits
        // One position, two meanings: the single size byte before the trim sizes, the arch type
        // from then on. The arch height after it has the same place in both layouts.
        b.u8(v < kVersionOpeningTrimSizes ? sizeByte : archType);
        b.i16(archHeight).u8(0);
        if (v < kVersionOpeningTrimSizes) {
            // The old layout has room for the low eight flag bits only, so a flag above 0x80 set
            // in a test does not reach the reader here. Later layouts write the full 32 bits
            // further down.
            b.u8(static_cast<uint8_t>(flags)).u8(7); // flag byte, material byte
        } else {
            b.u8(16).u8(16);
        }
        // Six shorts follow whatever the count says. A count of 5 therefore damages the meaning of
        // the record but not its length, and the fields after it stay in place, which is what the
        // test of damaged shape counts relies on.
        b.u8(shapeCount).i16(-4).i16(-8).i16(-8).i16(-4).i16(100).i16(200);
        if (v < kVersionOpeningPlacedInWall) {
            b.i32(0);
        }
        if (v < kVersionOpeningUnpadded) {
            b.zeros(4);
        }
        if (v >= kVersionOpeningTrimSizes) {
            // The trim sizes come in three layouts: six bytes, then eight bytes, then eight
            // shorts. The two numbers 5 and 6 after them are casing materials, first as bytes and
            // later as shorts.
            if (v < kVersionOpeningEightSizes) {
                for (size_t i = 0; i < 6; ++i) {
                    b.u8(sizeBytes[i]);
                }
                // The 5 written here is seen again in the hatch test: at version 250 a hatch takes
                // the byte in this place as a colour number and must end with the colour of index
                // 5.
                b.u8(255).u8(255).zeros(2).u8(5).u8(6);
            } else if (v < kVersionOpeningRecordCurrent) {
                for (const uint8_t size : sizeBytes) {
                    b.u8(size);
                }
                b.i16(5).i16(6);
            } else {
                for (const uint8_t size : sizeBytes) {
                    // The unset mark has to be translated along with the width. A plain 255
                    // written as a short would be an ordinary size of 255 steps, nearly 16 in.
                    b.i16(size == 255 ? 32766 : size);
                }
                b.i16(5).i16(6);
            }
            if (v < kVersionOpeningScheduleRef) {
                // The schedule reference is first a short, followed in the later of these versions
                // by a text of its own: a length of 2, the two letters and a zero byte that the
                // length does not count. Then it becomes a 32-bit number, for a while with a name
                // behind it.
                b.i16(3);
                if (v >= kVersionOpeningScheduleName) {
                    b.u32(2).u8('a').u8('b').u8(0);
                }
            } else {
                b.i32(3);
                if (v < kVersionOpeningScheduleUnnamed) {
                    b.str("old");
                }
            }
            b.u32(flags);
            if (v >= kVersionOpeningSecondFlags) {
                b.u32(0x8);
            }
            // The newest layout is tested first because its versions also lie above the threshold
            // of the middle one. Read from the oldest: two bytes, two shorts, three shorts. In the
            // byte form 32766 does not fit, so it is written as 255.
            if (v >= kVersionOpeningRoughOpenings) {
                b.i16(roughA).i16(roughB).i16(roughB);
            } else if (v < kVersionOpeningWideRoughOpening) {
                b.u8(roughA == 32766 ? 255 : roughA).u8(roughB == 32766 ? 255 : roughB);
            } else {
                b.i16(roughA).i16(roughB);
            }
            if (v < kVersionOpeningUnpadded) {
                b.zeros(12);
            }
        }
        if (v >= kVersionOpeningMuntinWidth) {
            // The muntin width and sill slope end in 36 bytes of padding while records were
            // padded. A reader that skipped a different number would go wrong in every field after
            // this.
            b.i16(muntinWidth).i16(sillSlope);
            if (v < kVersionOpeningUnpadded) {
                b.zeros(36);
            }
        }
        if (v >= kVersionOpeningGlassMaterial) {
            b.i16(9);
        }
        if (v >= kVersionOpeningLayer) {
            // The layer number is as wide as the version stores it.
            const size_t width = emptyPartAt(v, [](baseIOStream& s) { LayerID().read(s); }).size();
            // The number 40 fits in one byte, so the same layer can be written at each width. The
            // width is measured with the layer's own reader, which keeps this branch right if the
            // thresholds inside that reader are not known here.
            if (width == 1) {
                b.u8(40);
            } else if (width == 2) {
                b.i16(40);
            } else {
                b.i32(40);
            }
        }
        if (v >= kVersionOpeningGableLine) {
            b.i32(-1);
        }
        if (v >= kVersionOpeningMouldings) {
            b.u8(0);
        }
        // This byte exists for a closed range of versions and is absent both before and after it,
        // so both bounds are needed.
        if (v >= kVersionOpeningMatExtraFirst && v <= kVersionOpeningMatExtraLast) {
            b.u8(0);
        }
        if (v >= kVersionOpeningLongHeights) {
            b.u8(0).u8(0);
        }
        if (v >= kVersionOpeningMateKind) {
            b.i32(0).i32(56).i32(56);
        }
        if (v >= kVersionOpeningMate) {
            b.u32(0xFFFFFFFFu).u32(0xFFFFFFFFu);
        }
        if (v >= kVersionOpeningOptionalValue) {
            b.u8(0);
        }
        return b;
    }
};

// A stream of the version over the bytes, reading into the plan.
struct OldStream {
    // The readers choose their layout from the stream's version and look up plan defaults through
    // its current plan, so both are set in the constructor, before a caller can read the first
    // byte.
    OldStream(const std::vector<uint8_t>& bytes, int32_t version, basePlan* plan) : stream(bytes)
    {
        stream.setVersion(version);
        stream.setCurrentPlan(plan);
    }
    memoryBufferIOStream stream;
};

// The opening part of the record read into the opening.
void readOpeningPart(opening& into, const Bytes& bytes, int32_t version, basePlan* plan)
{
    // Reads the opening's share of a record alone. Callers pass windows and doors, whose rules for
    // old values differ, together with bytes that hold nothing of the window's or door's own rows.
    OldStream in(bytes.get(), version, plan);
    // The qualified name switches off virtual dispatch. A plain into.read() on a window would go
    // on to the window's rows, which are not in these bytes, and throw at the end of the stream.
    into.opening::read(in.stream);
    // Taking too few bytes is as wrong as taking too many: in a real file the next part would
    // start in the middle of this one. The version is in the message because many versions run
    // through this line.
    EXPECT_EQ(in.stream.tell(), bytes.size()) << "version " << version;
}

// The wall runs along x from 0 to 120 and is 6 in thick, so an opening at 60 sits in its middle.
// The wall goes into the first free slot of floor 1, and the tests do not delete it. A test that
// puts a window of its own on the stack into it takes the window out with setWall(nullptr).
Wall* sixInchWall(Document& document)
{
    plan* floor = document.getFloorPlan(1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
    wall->initForPlan(floor, floor);
    floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    return wall;
}

// Reads one opening at versions on either side of a change and checks the members that the old
// layout did not store, or stored differently. Label offsets and arch data that are not in the
// record have to come out as the reader's own values.
TEST(OpeningVersions, OlderLayoutsGiveTodaysDepthLabelAndArch)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    Wall* wall = sixInchWall(*document);
    struct Case {
        const char* what;
        int32_t version;
        double depth;
        int16_t side;
        bool inWall;
        int16_t archHeight;
        int16_t depthOffset;
        int16_t labelAcross;
        uint8_t archType;
        int16_t archHeightAfter;
        int16_t archRadius;
    };
    // In sixteenths, the depth of 2.5 in gives 40, and the old labels of 128 and 144 stand 8 in
    // and 9 in away. Side 1 counts as positive and side 0 as negative. The negative arch height
    // turns into a round arch as high as half the width: 36 / 2 * 16 = 288. A positive one of 40
    // is kept with arch type 2.
    const Case cases[] = {
        {"depth as a double", 158, 2.5, 0, false, 0, 40, -128, 0, 0, 160},
        {"label beside a 6-inch wall on side 1", 194, 0.0, 1, true, 0, 0, 144, 0, 0, 160},
        {"label without a wall on side 1", 194, 0.0, 1, false, 0, 0, 128, 0, 0, 160},
        {"label without a wall on side 0", 194, 0.0, 0, false, 0, 0, -128, 0, 0, 160},
        {"negative arch height: round", 186, 0.0, 0, false, -5, 0, -128, 1, 288, 160},
        {"positive arch height: arched", 186, 0.0, 0, false, 40, 0, -128, 2, 40, 160},
        {"arch type kept", 1483, 0.0, 0, false, 40, 0, -12, 0, 40, 160},
        {"label kept", 195, 0.0, 1, true, 0, 0, -12, 0, 0, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldOpening old;
        old.depth = c.depth;
        old.side = c.side;
        old.archHeight = c.archHeight;
        nwindow window(document.get());
        if (c.inWall) {
            // The wall has to be set before the read, since the distance of an old label depends
            // on whether there is a wall beside it. The read itself takes the opening out of the
            // wall again, as the check further down shows.
            window.setWall(wall);
        }
        // Watches for the report of a floor plan that was not found. The stream carries a plan, so
        // reading an old opening must not raise it, even though the window ends up in no wall.
        const ReportWatch watch;
        readOpeningPart(window, old.at(c.version), c.version, floor);
        EXPECT_EQ(window.getDepthOffset(), c.depthOffset);
        EXPECT_EQ(window.getLabelAlong(), 0);
        EXPECT_EQ(window.getLabelAcross(), c.labelAcross);
        EXPECT_EQ(window.getArchType(), c.archType);
        EXPECT_EQ(window.getArchHeight(), c.archHeightAfter);
        EXPECT_EQ(window.getArchRadius(), c.archRadius);
        // Free openings of old files are placed in no wall.
        EXPECT_EQ(window.getWall(), nullptr);
        EXPECT_EQ(watch.count("getFloorPlanPtr() != NULL"), 0);
    }
}

// Follows two members through the versions: the trim sizes, which grew from one shared byte to
// eight values, and the muntin width, which was not stored at first. The expected lists show which
// slots the shared byte reaches and which stay unset.
TEST(OpeningVersions, OldSizeBytesAndMuntinWidths)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    struct Case {
        const char* what;
        int32_t version;
        bool placed;
        uint8_t sizeByte;
        int16_t muntinWidth;
        std::vector<int16_t> sizes;
        int16_t muntinAfter;
    };
    // 32766 in a slot means that the size comes from the default window. An old placed window with
    // the byte 20 gets 20 in slots 0 to 5 and this mark in 6 and 7. A free one gets 0 in 6 and 7,
    // and with the byte 255 it gets 56, or 3.5 in, in slots 0 to 3.
    const std::vector<int16_t> fromDefault(8, 32766);
    const Case cases[] = {
        // The one size byte before the trim sizes gives sizes 0 to 5.
        {"size byte 255", 162, true, 255, 10, fromDefault, 14},
        {"size byte 20", 162, true, 20, 10, {20, 20, 20, 20, 20, 20, 32766, 32766}, 14},
        // A free opening of an old file takes the program's casing for its
        // unset sizes 0 to 3 and no reveal.
        {"free opening of an old file", 162, false, 255, 10, {56, 56, 56, 56, 0, 0, 0, 0}, 14},
        {"free opening with sizes of its own", 162, false, 20, 10, {20, 20, 20, 20, 20, 20, 0, 0}, 14},
        {"muntins before their width was kept", 217, true, 10, 10, fromDefault, 14},
        {"muntin width kept", 218, true, 10, 10, fromDefault, 10},
        {"muntin width 0", 1483, true, 10, 0, fromDefault, 14},
        {"muntin width 0 today", kVersionNewest, true, 10, 0, fromDefault, 14},
        {"muntin width -3 today", kVersionNewest, true, 10, -3, fromDefault, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldOpening old;
        // Written into the record only by versions before 939. For the newer cases in the table
        // the value has no effect, because the layout has no place for it.
        old.placed = c.placed ? 1 : 0;
        old.sizeByte = c.sizeByte;
        old.muntinWidth = c.muntinWidth;
        nwindow window(document.get());
        readOpeningPart(window, old.at(c.version), c.version, floor);
        std::vector<int16_t> sizes;
        for (int i = 0; i < opening::kTrimSizeCount; ++i) {
            sizes.push_back(window.getTrimSize(i));
        }
        EXPECT_EQ(sizes, c.sizes);
        // 14 is the answer both where the record holds no width and where it holds one that is not
        // above zero, as with 0 and -3. A stored 10 is kept from version 218 on.
        EXPECT_EQ(window.getMuntinWidth(), c.muntinAfter);
    }
}

// Old records hold one value for the sides and one for top and bottom together, and the reader
// must split both. The side value is halved and rounded down, 6 and 7 both giving 3. The other
// goes to the top for a door and is shared out by the framing settings for a window.
TEST(OpeningVersions, OldRoughOpeningValuesSplitByKindAndFraming)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    struct Case {
        const char* what;
        bool isDoor;
        int32_t version;
        int16_t a;
        int16_t b;
        bool framing;
        int16_t side;
        int16_t top;
        int16_t bottom;
    };
    const Case cases[] = {
        {"door", true, 1483, 6, 16, true, 3, 16, 0},
        {"window at a framing share of 0.25", false, 1483, 6, 16, true, 3, 12, 4},
        // Without wall-framing settings the whole value goes below.
        {"window without framing settings", false, 1483, 6, 16, false, 3, 0, 16},
        {"odd side value", false, 1483, 7, 32766, true, 3, 32766, 32766},
        {"byte 255 before 16-bit values", false, 907, 32766, 32766, true, 32766, 32766, 32766},
        {"bytes before 16-bit values", true, 907, 8, 12, true, 4, 12, 0},
        {"three values today", false, kVersionNewest, 6, 16, true, 6, 16, 16},
    };
    genPlanInfo& info = *document->getGenInfo();
    // Makes sure the framing settings exist before the two lines after it fetch and change them. A
    // plan's defaults need not have them from the start.
    info.ensureWallFrameSpec();
    // Bottom weight 1 of 4.
    info.getWallFrameSpec()->setOpeningValue(1, 3);
    // The weights 3 and 1 give the bottom 1 / (3 + 1) = 0.25 of the value. Of 16 steps, 4 go below
    // the window and 12 above it, as the table expects.
    info.getWallFrameSpec()->setOpeningValue(2, 1);
    // A plan without defaults, and so without wall-framing settings.
    Document bare;
    // This document gets a floor but no plan defaults. The opening is still made with the other
    // document, so the difference between the framed and unframed cases comes from the plan set on
    // the stream.
    bare.setFloorPlan(1, std::make_unique<plan>(&bare));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldOpening old;
        old.roughA = c.a;
        old.roughB = c.b;
        // Held as the base type, since readOpeningPart calls the base reader for both. Door and
        // window still get different splits, so that shared reader has to ask what kind of object
        // it is filling.
        std::unique_ptr<opening> read;
        if (c.isDoor) {
            read = std::make_unique<door>(document.get());
        } else {
            read = std::make_unique<nwindow>(document.get());
        }
        readOpeningPart(*read, old.at(c.version), c.version, c.framing ? floor : bare.getFloorPlan(1));
        EXPECT_EQ(read->getSideGap(), c.side);
        EXPECT_EQ(read->getTopGap(), c.top);
        // For the window without framing settings this is the full 16 and the top gets 0. The
        // newest layout stores three values, so nothing is split there and the side value stays 6.
        EXPECT_EQ(read->getBottomGap(), c.bottom);
    }
}

// Heights at the ends of the range (a damaged file's): a window whose top
// lies far above its bottom keeps both, one too low for a sash near the
// bottom of the range stands as low as the range allows.
TEST(OpeningVersions, HeightsAtTheEndsOfTheRangeKeepTheirOrder)
{
    // Runs through a whole write and read of today's record, not the old layouts, because the
    // first layouts have 16-bit heights and could not hold these numbers.
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    struct Case {
        int32_t top;
        int32_t bottom;
        int32_t readBottom;
    };
    // In the first case top less bottom is 2139094655 + 25166082 = 2164260737, more than a 32-bit
    // integer holds, so a height worked out in 32 bits would look negative and the window would
    // wrongly count as too low. In the last case the window has no height, and a bottom 6 in lower
    // would fall below the range, so it stops at the lowest value.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {2139094655, -25166082, -25166082},
        {std::numeric_limits<int32_t>::max(), lowest, lowest},
        {lowest + 10, lowest + 10, lowest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        nwindow written(document.get());
        written.setTopHeight(c.top);
        written.setBottomHeight(c.bottom);
        memoryBufferIOStream out;
        written.writeObject(out);
        memoryBufferIOStream in(out.bytes());
        // readObject hands back a plain pointer to an object of whatever class the record names.
        // The unique pointer takes it over, and the cast below both finds the window and proves
        // the class.
        std::unique_ptr<lobject> read(readObject(in));
        auto* window = dynamic_cast<nwindow*>(read.get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getTopHeight(), c.top);
        EXPECT_EQ(window->getBottomHeight(), c.readBottom);
    }
}

// Four points are the largest count that is kept. With five the reader must drop the shape,
// remember that the count was damaged and still end at the right byte, which readOpeningPart
// checks. The versions listed reach different layouts of the fields around the count.
TEST(OpeningVersions, AShapedTopOfMoreThanFourPointsIsReadFlat)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    for (const int32_t version : {162, 900, 1483, kVersionNewest}) {
        SCOPED_TRACE(version);
        OldOpening old;
        old.shapeCount = 5;
        nwindow window(document.get());
        readOpeningPart(window, old.at(version), version, document->getFloorPlan(1));
        EXPECT_TRUE(window.getHeadPoints().empty());
        EXPECT_TRUE(window.wasShapeCountDamaged());
        old.shapeCount = 4;
        nwindow four(document.get());
        readOpeningPart(four, old.at(version), version, document->getFloorPlan(1));
        EXPECT_EQ(four.getHeadPoints().size(), 4u);
        EXPECT_FALSE(four.wasShapeCountDamaged());
    }
}

// Tries every proper prefix of a record, from no bytes up to one byte short. Since even the loss
// of the last byte must throw, this also shows that the reader goes right to the end of the
// record. The versions are spread so that padded, byte-wide and present layouts are all cut.
TEST(OpeningVersions, OldRecordsCutShortThrowTheStreamError)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    for (const int32_t version : {158, 186, 299, 907, 1483, kVersionNewest}) {
        const Bytes whole = OldOpening().at(version);
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            Bytes part;
            part.data.assign(whole.data.begin(), whole.data.begin() + static_cast<std::ptrdiff_t>(cut));
            OldStream in(part.get(), version, document->getFloorPlan(1));
            nwindow window(document.get());
            EXPECT_THROW(window.opening::read(in.stream), baseIOStream::exception)
                << "version " << version << " cut at " << cut;
        }
    }
}

// --- Today's record -----------------------------------------------------------------------

// A window with every stored member away from its default.
std::unique_ptr<nwindow> windowOfEverySetting(Document& document)
{
    // Gives the members values that differ from a new window's and, within an array, from each
    // other, such as 10 + i for the trim sizes. A member that is left out of the record then comes
    // back as its default and shows, and two slots that are swapped show too. A new stored member
    // belongs here and in the comparison below.
    auto window = std::make_unique<nwindow>(&document);
    window->setPositionAlong(50.5);
    window->setWidth(30.0);
    window->setDepth(0.5);
    window->setLabelOffsets(3, -40);
    window->setArchRadius(77);
    window->setTopHeight(1300);
    window->setBottomHeight(600);
    window->setSide(1);
    window->setThirdOptions(0x21);
    window->setArchType(2);
    window->setArchHeight(48);
    window->setKindValue(2);
    window->setLintelExtension(0, 5);
    window->setLintelExtension(1, 6);
    window->setHeadPoints({{0, -2}, {480, -2}});
    for (int i = 0; i < opening::kTrimSizeCount; ++i) {
        window->setTrimSize(i, static_cast<int16_t>(10 + i));
    }
    window->setCasingMaterial(0, 11);
    window->setCasingMaterial(1, 12);
    window->setScheduleId(4);
    window->setStateFlags(0x4000 | 0x80000, true);
    window->setFlags2(0x44);
    window->setRoughOpeningGaps(5, 6, 7);
    window->setMuntinWidth(20);
    window->setSillSlope(-4);
    window->setGlassMaterial(13);
    window->setLayerId(LayerID(41));
    window->setGableLine(17);
    window->setMateKind(2);
    window->setMateCasing(0, 60);
    window->setMateCasing(1, 61);
    window->setMateReference({21, 22});
    const int32_t optional = 99;
    // The setter gets the address of a local that is gone when this function returns. The copy
    // test still reads 99 afterwards, so the window has to keep a value of its own and not this
    // pointer.
    window->setOptionalValue(&optional);
    window->setLabelSettings(2, "W-1");
    SparsePtrArray<moldingObject*> mouldings;
    // Slot 0 stays empty on purpose: the list has a gap, and the round trip has to bring the
    // moulding back at index 1, not at the front.
    mouldings.setAt(1, new moldingObject());
    window->setMouldings(&mouldings);
    // The list made here is emptied at once, objects included. That is right only because
    // setMouldings gives the window mouldings of its own; the tests read slot 1 later.
    mouldings.deleteAll();
    window->setWindowType(7);
    window->setSashDepth(30);
    window->setSashSideWidth(31);
    window->setSashBottomWidth(32);
    window->setSashTopWidth(33);
    window->setSashMiddleWidth(34);
    window->setSashMaterial(14);
    window->setExteriorSashMaterial(15);
    window->setShutterMaterial(16);
    window->setLiteSettings(0x6F);
    window->setAuxSetting(8);
    window->setTreatmentFlags(0xC3);
    window->setShutterWidth(200);
    window->setMovableSashSize(300);
    window->setSillProjectionOf(0, 20);
    window->setSillProjectionOf(1, 24);
    window->setWindowFlags(0x23300);
    window->setLitePattern(3);
    for (int i = 0; i < nwindow::kFrameSizeCount; ++i) {
        window->setFrameSize(i, static_cast<int16_t>(40 + i));
    }
    for (int i = 0; i < nwindow::kSymbolCount; ++i) {
        // Alternates the two states, so that a shift by one slot between writing and reading would
        // turn up as a wrong value in each slot.
        window->setSymbolStateOf(i, i % 2 == 0 ? 32766 : 0);
    }
    for (int i = 0; i < nwindow::kPositionCount; ++i) {
        window->setTreatmentPosition(i, static_cast<int16_t>(100 + i));
    }
    return window;
}

// Every stored member of two windows, side by side.
void expectSameStoredMembers(const nwindow& a, const nwindow& b)
{
    // Compares member by member through the getters. The checks mostly go on after a failure, so
    // one run lists all members that differ. A member missing from this list can be lost in a file
    // without a test noticing.
    EXPECT_EQ(a.getPositionAlong(), b.getPositionAlong());
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getDepthOffset(), b.getDepthOffset());
    EXPECT_EQ(a.getLabelAlong(), b.getLabelAlong());
    EXPECT_EQ(a.getLabelAcross(), b.getLabelAcross());
    EXPECT_EQ(a.getArchRadius(), b.getArchRadius());
    EXPECT_EQ(a.getTopHeight(), b.getTopHeight());
    EXPECT_EQ(a.getBottomHeight(), b.getBottomHeight());
    EXPECT_EQ(a.getSide(), b.getSide());
    EXPECT_EQ(a.getThirdOptions(), b.getThirdOptions());
    EXPECT_EQ(a.getArchType(), b.getArchType());
    EXPECT_EQ(a.getArchHeight(), b.getArchHeight());
    EXPECT_EQ(a.getKindValue(), b.getKindValue());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.getLintelExtension(i), b.getLintelExtension(i));
        EXPECT_EQ(a.getCasingMaterial(i), b.getCasingMaterial(i));
        EXPECT_EQ(a.getSillProjectionOf(i), b.getSillProjectionOf(i));
    }
    // Compares the number of points, not their positions. A test that depends on the rises of a
    // shaped top has to look at the points itself.
    EXPECT_EQ(a.getHeadPoints().size(), b.getHeadPoints().size());
    for (int i = 0; i < opening::kTrimSizeCount; ++i) {
        EXPECT_EQ(a.getTrimSize(i), b.getTrimSize(i)) << "size " << i;
    }
    EXPECT_EQ(a.getScheduleId(), b.getScheduleId());
    EXPECT_EQ(a.getStateFlags(), b.getStateFlags());
    EXPECT_EQ(a.getFlags2(), b.getFlags2());
    EXPECT_EQ(a.getSideGap(), b.getSideGap());
    EXPECT_EQ(a.getTopGap(), b.getTopGap());
    EXPECT_EQ(a.getBottomGap(), b.getBottomGap());
    EXPECT_EQ(a.getMuntinWidth(), b.getMuntinWidth());
    EXPECT_EQ(a.getSillSlope(), b.getSillSlope());
    EXPECT_EQ(a.getGlassMaterial(), b.getGlassMaterial());
    LayerID layerA;
    // The layer is answered through a parameter, so both are fetched into locals first and
    // compared by number.
    LayerID layerB;
    a.getLayerId(layerA);
    b.getLayerId(layerB);
    EXPECT_EQ(layerA.value(), layerB.value());
    EXPECT_EQ(a.getGableLine(), b.getGableLine());
    EXPECT_EQ(a.getMateKind(), b.getMateKind());
    EXPECT_EQ(a.getMateCasing(0), b.getMateCasing(0));
    EXPECT_EQ(a.getMateCasing(1), b.getMateCasing(1));
    EXPECT_EQ(a.getMateReference(), b.getMateReference());
    // Whether the value is there is compared first, and with ASSERT. If one window has it and the
    // other has not, the function ends here and the line below does not dereference a null
    // pointer. The mouldings further down are handled the same way.
    ASSERT_EQ(a.getOptionalValue() != nullptr, b.getOptionalValue() != nullptr);
    if (a.getOptionalValue() != nullptr) {
        EXPECT_EQ(*a.getOptionalValue(), *b.getOptionalValue());
    }
    EXPECT_EQ(a.getLabelMode(), b.getLabelMode());
    EXPECT_EQ(a.getLabelText(), b.getLabelText());
    ASSERT_EQ(a.getMouldings() != nullptr, b.getMouldings() != nullptr);
    if (a.getMouldings() != nullptr) {
        EXPECT_EQ(a.getMouldings()->size(), b.getMouldings()->size());
    }
    EXPECT_EQ(a.getOwnWindowType(), b.getOwnWindowType());
    EXPECT_EQ(a.getSashDepth(), b.getSashDepth());
    EXPECT_EQ(a.getSashSideWidth(), b.getSashSideWidth());
    EXPECT_EQ(a.getSashBottomWidth(), b.getSashBottomWidth());
    EXPECT_EQ(a.getSashTopWidth(), b.getSashTopWidth());
    EXPECT_EQ(a.getSashMiddleWidth(), b.getSashMiddleWidth());
    EXPECT_EQ(a.getSashMaterial(), b.getSashMaterial());
    EXPECT_EQ(a.getExteriorSashMaterial(), b.getExteriorSashMaterial());
    EXPECT_EQ(a.getShutterMaterial(), b.getShutterMaterial());
    EXPECT_EQ(a.getLiteSettings(), b.getLiteSettings());
    EXPECT_EQ(a.getAuxSetting(), b.getAuxSetting());
    EXPECT_EQ(a.getTreatmentFlags(), b.getTreatmentFlags());
    EXPECT_EQ(a.getShutterWidth(), b.getShutterWidth());
    EXPECT_EQ(a.getMovableSashSize(), b.getMovableSashSize());
    EXPECT_EQ(a.getWindowFlags(), b.getWindowFlags());
    EXPECT_EQ(a.getLitePattern(), b.getLitePattern());
    for (int i = 0; i < nwindow::kFrameSizeCount; ++i) {
        EXPECT_EQ(a.getFrameSize(i), b.getFrameSize(i)) << "frame size " << i;
    }
    for (int i = 0; i < nwindow::kSymbolCount; ++i) {
        EXPECT_EQ(a.getSymbolStateOf(i), b.getSymbolStateOf(i)) << "symbol " << i;
    }
    for (int i = 0; i < nwindow::kPositionCount; ++i) {
        EXPECT_EQ(a.getTreatmentPosition(i), b.getTreatmentPosition(i)) << "position " << i;
    }
}

// The full round trip: writeObject puts the object's kind in front of the members, readObject uses
// it to make a new window. Ending exactly at the end of the bytes shows that writer and reader
// agree on the length, and the comparison that they agree on the contents.
TEST(OpeningVersions, AWindowWrittenTodayComesBackWithEveryStoredMember)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    std::unique_ptr<nwindow> written = windowOfEverySetting(*document);
    memoryBufferIOStream out;
    written->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<lobject> read(readObject(in));
    auto* window = dynamic_cast<nwindow*>(read.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(in.tell(), out.bytes().size());
    expectSameStoredMembers(*written, *window);
    ASSERT_NE(window->getMouldings(), nullptr);
    // The comparison above looks at the size of the moulding list alone. This checks that slot 1,
    // the filled one, really holds an object after the read.
    EXPECT_NE(window->getMouldings()->getAt(1), nullptr);
    EXPECT_TRUE(window->hasMate());
}

// A clone takes over what describes the window, but not its ties to other objects: parent, mulled
// flag, mate and gable line are cleared. What the window owns through pointers is copied, so the
// pointers must differ while the values agree.
TEST(OpeningVersions, ACopyNamesNoMateAndBelongsToNoMulledUnit)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    std::unique_ptr<nwindow> original = windowOfEverySetting(*document);
    nwindow unit(document.get());
    // Setting the parent also sets the member flag in the state flags, which the next line makes
    // sure of. Without that check the test could pass on a window that had no flag to lose.
    original->setParentO(&unit);
    ASSERT_NE(original->getStateFlags() & opening::kMulledMemberFlag, 0u);
    std::unique_ptr<lobject> copied(original->clone());
    auto* copy = dynamic_cast<nwindow*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParentO(), nullptr);
    EXPECT_EQ(copy->getStateFlags() & opening::kMulledMemberFlag, 0u);
    EXPECT_FALSE(copy->hasMate());
    EXPECT_EQ(copy->getGableLine(), -1);
    // The mouldings are the copy's own.
    ASSERT_NE(copy->getMouldings(), nullptr);
    EXPECT_NE(copy->getMouldings()->getAt(1), original->getMouldings()->getAt(1));
    ASSERT_NE(copy->getOptionalValue(), nullptr);
    EXPECT_NE(copy->getOptionalValue(), original->getOptionalValue());
    EXPECT_EQ(*copy->getOptionalValue(), 99);
    EXPECT_EQ(copy->getWidth(), original->getWidth());
    EXPECT_EQ(copy->getSashDepth(), original->getSashDepth());
    // The unit is declared after the original and so is destroyed before it. Clearing the parent
    // here keeps the original from holding a pointer to a unit that has gone.
    original->setParentO(nullptr);
}

// A list that has slots but no object in them counts as no list at all: the getter answers null at
// once, and the window written and read back has none either. Code that finds a list can therefore
// expect at least one moulding in it when it was set.
TEST(OpeningVersions, AMouldingListOfEmptySlotsIsNoList)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    nwindow window(document.get());
    SparsePtrArray<moldingObject*> empty;
    empty.setAt(2, nullptr);
    window.setMouldings(&empty);
    EXPECT_EQ(window.getMouldings(), nullptr);
    memoryBufferIOStream out;
    window.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<lobject> read(readObject(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<nwindow&>(*read).getMouldings(), nullptr);
}

// A new window takes its defaults from the unit system in force when it is constructed, so the
// guard must stand before the window in the loop. One nominal inch is 16 steps in imperial and 25
// in metric units, and 3.5 of them are 56 and 87, the metric 87.5 being cut down.
TEST(OpeningVersions, NewOpeningDefaultsFollowTheUnitSystem)
{
    struct Case {
        bool metric;
        int16_t labelAcross;
        int16_t archRadius;
        int32_t mateCasing;
        uint8_t lintel;
    };
    for (const Case& c : {Case{false, -12, 10, 56, 16}, Case{true, -30, 25, 87, 25}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        UnitSystemGuard units(c.metric);
        // Made without a document, so there is no default window to ask and the values checked are
        // those of the constructor.
        nwindow window(nullptr);
        EXPECT_EQ(window.getLabelAcross(), c.labelAcross);
        EXPECT_EQ(window.getArchRadius(), c.archRadius);
        EXPECT_EQ(window.getMateCasing(0), c.mateCasing);
        EXPECT_EQ(window.getLintelExtension(1), c.lintel);
        EXPECT_EQ(window.getSillProjectionOf(0), c.lintel);
        EXPECT_EQ(window.getMuntinWidth(), 32766);
        EXPECT_EQ(window.getCasingMaterial(0), -32768);
        EXPECT_EQ(window.getWindowFlags(), 0x3000u);
        EXPECT_EQ(window.getLiteSettings(), 3u);
        EXPECT_EQ(window.getBottomHeight(), 44 * gStepsPerInch);
    }
}

// The setters take a count of lites but store one less, in a range of 0 to 7: 3 is stored as 2, 9
// is held to 7, and 0 and -1 both become 0. The two counts share a word with the sash bits, so
// writing one must leave the low two bits alone.
TEST(OpeningVersions, LiteAndPatternSettersKeepTheirRanges)
{
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    struct Case {
        int16_t count;
        int16_t stored;
    };
    for (const Case c : {Case{9, 7}, Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{8, 7}}) {
        SCOPED_TRACE(c.count);
        window.setLitesAcross(c.count);
        EXPECT_EQ(window.getLitesAcross(), c.stored);
        window.setLitesVertical(c.count);
        EXPECT_EQ(window.getLitesVertical(), c.stored);
        // The two sash bits stay.
        EXPECT_EQ(window.getLiteSettings() & 0x3u, 0x3u);
    }
    for (const int16_t pattern : {0, 3, 6}) {
        window.setLitePattern(pattern);
        EXPECT_EQ(window.getLitePattern(), pattern);
    }
    for (const int16_t pattern : {7, -1, 100}) {
        // Sets a valid pattern first. The 0 expected after the bad value then shows that the
        // setter stores 0, and not that it left an untouched member as it was.
        window.setLitePattern(5);
        window.setLitePattern(pattern);
        EXPECT_EQ(window.getLitePattern(), 0) << pattern;
    }
}

} // namespace

namespace {

// changeWidth holds a width to at least two fine units, 2 / 16 = 0.125 in imperial and 0.2 in
// metric units, even when 0 or a negative width is asked. setWidth stores what it is given, and
// canBuild is what turns away widths below 0.1.
TEST(OpeningGeometry, WidthsOfEditsKeepTwoFineUnitsAndNarrowOpeningsAreNotBuilt)
{
    struct Case {
        bool metric;
        double asked;
        double stored;
        bool builds;
    };
    for (const Case c : {Case{false, 0.0, 0.125, true}, Case{true, 0.0, 0.2, true}, Case{false, -3.0, 0.125, true},
                         Case{false, 30.0, 30.0, true}}) {
        SCOPED_TRACE(testing::Message() << (c.metric ? "metric " : "imperial ") << c.asked);
        UnitSystemGuard units(c.metric);
        nwindow window(nullptr);
        window.changeWidth(c.asked);
        EXPECT_DOUBLE_EQ(window.getWidth(), c.stored);
        EXPECT_EQ(window.canBuild(), c.builds);
    }
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    // The last value lies just under the limit, and 0.1 itself can be built, so the comparison in
    // canBuild includes the limit.
    for (const double width : {0.0, 0.05, 0.0999}) {
        window.setWidth(width);
        EXPECT_FALSE(window.canBuild()) << width;
    }
    window.setWidth(0.1);
    EXPECT_TRUE(window.canBuild());
}

// Without a document the sizes fall back on numbers: slots 0 to 3 would give 3 nominal inches, 3 *
// 16 = 48, and slots 4 to 7 no reveal. A size of its own, here 40, wins over the fallback. In
// metric units the same three inches are 3 * 25 = 75.
TEST(OpeningGeometry, UnsetTrimSizesTakeTheDefaultObjectsOrThreeNominalInches)
{
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    // No default window: casings and lintels 3 nominal inches, reveals 0.
    EXPECT_EQ(window.getSize(0), 48);
    EXPECT_EQ(window.getSize(3), 48);
    EXPECT_EQ(window.getSize(4), 0);
    EXPECT_EQ(window.getSize(7), 0);
    EXPECT_DOUBLE_EQ(window.getSizeLength(0), 3.0);
    window.setTrimSize(0, 40);
    EXPECT_EQ(window.getSize(0), 40);
    // A pier or other kind without unit trim answers 0 for an unset casing.
    opening bare;
    EXPECT_EQ(bare.getSize(0), 0);
    UnitSystemGuard metric(true);
    nwindow metricWindow(nullptr);
    EXPECT_EQ(metricWindow.getSize(1), 75);
}

// Two scales are at work. Lengths held as doubles are multiplied by 2.5, so 40 becomes 100.
// Members held in fine steps go by 25 / 16, so 1280 becomes 2000 and 48 becomes 75. Steps are
// rounded to whole numbers: 2 gives 3.125 and is stored as 3, 8 gives 12.5 and is stored as 13.
TEST(OpeningGeometry, ToMetricAndBackConvertsEveryLengthAndKeepsDefaults)
{
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    window.setPositionAlong(40.0);
    window.setWidth(32.0);
    window.setTopHeight(1280);
    window.setBottomHeight(640);
    window.setTrimSize(0, 48);
    window.setSashDepth(24);
    window.setFrameSize(9, 2);
    window.setRoughOpeningGaps(8, 32766, 16);
    window.convertUnits(true);
    EXPECT_DOUBLE_EQ(window.getPositionAlong(), 100.0);
    EXPECT_DOUBLE_EQ(window.getWidth(), 80.0);
    EXPECT_EQ(window.getTopHeight(), 2000);
    EXPECT_EQ(window.getBottomHeight(), 1000);
    EXPECT_EQ(window.getTrimSize(0), 75);
    // The mark for an unset size is not a length. Scaling 32766 would overflow 16 bits and cut the
    // tie to the default window, so the conversion has to step over it in both directions.
    EXPECT_EQ(window.getTrimSize(1), 32766);
    EXPECT_EQ(window.getSashDepth(), 38); // 37.5 rounds away from zero
    EXPECT_EQ(window.getSashSideWidth(), 32766);
    EXPECT_EQ(window.getFrameSize(9), 3);
    EXPECT_EQ(window.getSideGap(), 13);
    EXPECT_EQ(window.getTopGap(), 32766);
    window.convertUnits(false);
    EXPECT_DOUBLE_EQ(window.getPositionAlong(), 40.0);
    EXPECT_DOUBLE_EQ(window.getWidth(), 32.0);
    EXPECT_EQ(window.getTopHeight(), 1280);
    EXPECT_EQ(window.getBottomHeight(), 640);
    EXPECT_EQ(window.getTrimSize(0), 48);
    EXPECT_EQ(window.getTrimSize(1), 32766);
    EXPECT_EQ(window.getTopGap(), 32766);
}

// The shape is stretched by 48 / 32 = 1.5 in both directions: the point at 512 moves to 768 and
// its drop of 32 becomes 48, which keeps the slope of the top.
TEST(OpeningGeometry, AShapedTopFollowsAWiderWidth)
{
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    window.setWidth(32.0);
    window.setTopHeight(1280);
    // A top sloping from 0 at the left jamb to -32 at the right one.
    window.setHeadPoints({{0, 0}, {512, -32}});
    window.adaptShapeToWidth(32.0, 48.0);
    ASSERT_EQ(window.getHeadPoints().size(), 2u);
    EXPECT_EQ(window.getHeadPoints()[0].rise, 0);
    EXPECT_EQ(window.getHeadPoints()[1].rise, -48);
    EXPECT_EQ(window.getHeadPoints()[1].along, 768);
    // The middle of the sloping top stays at the same height. Before, it lies at 1280 - 16 = 1264;
    // afterwards the drop there is 24, so the top has to rise to 1288 for 1288 - 24 = 1264.
    EXPECT_EQ(window.getTopHeight(), 1288);
    // A flat top stays as it is.
    nwindow flat(nullptr);
    flat.setTopHeight(1280);
    flat.adaptShapeToWidth(32.0, 48.0);
    EXPECT_EQ(flat.getTopHeight(), 1280);
    EXPECT_TRUE(flat.getHeadPoints().empty());
}

} // namespace

namespace {

// The window's own rows after the opening part, as a file of some version
// holds them.
struct OldWindowRows {
    // The fields are plain ints, wider than some layouts store, so that a test can ask for 255 or
    // 300 and let the version decide how many bytes are written. The defaults give a window
    // without symbols whose frame sizes are unset.
    int sashDepth = 24;       // a byte before 908
    int sashBottom = 20;      // 16 bits before 546, a byte to 899
    int shutterWidth = 5;     // a byte before 906
    std::vector<int> frames = std::vector<int>(10, 255);
    int16_t symbolCount = 5;
    std::vector<uint8_t> firstSymbol; // a tagged object in slot 0, or none
    int16_t position = 32766;
    // From 537 to 899: the window's references to the symbol records after
    // its own (0 for none).
    std::array<int32_t, 5> oldSymbolRefs{};

    // Continues where the opening's part ends, in the order the window's reader uses. As there,
    // each branch is one change of the layout, and windowReadAt checks the total length for the
    // version.
    Bytes at(int32_t v) const
    {
        Bytes b;
        b.u8(7);
        if (v < kVersionOpeningUnpadded) {
            b.u8(0);
        }
        for (int size : {sashDepth, 30}) {
            if (v < kVersionWindowWideSizes) {
                b.u8(size);
            } else {
                b.i16(size);
            }
        }
        // The sash's bottom width was 16 bits, then a byte, then 16 bits again. The condition
        // therefore names both ends of the byte range and cannot be a single comparison.
        if (v < kVersionWindowSashBottomByte || v >= kVersionOpeningLongHeights) {
            b.i16(sashBottom);
        } else {
            b.u8(sashBottom);
        }
        if (v < kVersionWindowMovableSashWide) {
            b.u8(2);
        }
        if (v < kVersionOpeningEightSizes) {
            b.u8(255).u8(0);
        } else {
            b.i16(14);
        }
        if (v < kVersionOpeningSecondFlags) {
            b.u8(3).u8(8).u8(0);
        } else {
            b.u32(3);
            if (v < kVersionOpeningLongHeights) {
                b.u8(8);
            } else {
                b.i16(8);
            }
            b.u32(0);
        }
        if (v < kVersionOpeningUnpadded) {
            b.u8(255);
        }
        if (v < kVersionWindowShutterWidthWide) {
            b.u8(shutterWidth);
        } else {
            b.i16(shutterWidth);
        }
        if (v < kVersionOpeningEightSizes) {
            b.u8(4).u8(5);
        } else {
            b.i16(16);
        }
        if (v < kVersionWindowMovableSashWide) {
            b.zeros(2);
        }
        if (v >= kVersionWindowMovableSashStored) {
            b.i16(0);
        }
        if (v >= kVersionOpeningTrimSizes) {
            if (v < kVersionOpeningUnpadded) {
                b.zeros(2);
            } else {
                b.u8(16).u8(16);
            }
            if (v < kVersionOpeningArchTypes) {
                b.zeros(4);
            } else {
                b.u32(0x3000);
            }
            // This short is in the oldest and the newest of these layouts but not in those between
            // the two thresholds, so it needs both tests.
            if (v < kVersionOpeningArchTypes || v >= kVersionOpeningSecondFlags) {
                b.i16(0);
            }
        }
        if (v >= kVersionOpeningMuntinWidth) {
            for (int i = 0; i < 2; ++i) {
                if (v < kVersionWindowWideSizes) {
                    b.u8(255);
                } else {
                    b.i16(32766);
                }
            }
            if (v < kVersionWindowMovableSashWide) {
                b.zeros(4);
            }
            for (const int frame : frames) {
                if (v < kVersionWindowFrameSizesWide) {
                    b.u8(frame);
                } else {
                    b.i16(frame);
                }
            }
        }
        if (v < kVersionOpeningUnpadded) {
            // The padding shrank to 2 bytes for the versions that have trim sizes but not yet a
            // muntin width. The padded versions before and after them have 12.
            b.zeros(v >= kVersionOpeningTrimSizes && v < kVersionOpeningMuntinWidth ? 2 : 12);
        }
        // The number of symbol states written further down. It stays 0 when the record has no
        // symbols or when the symbol count is damaged.
        int states = 0;
        if (v >= kVersionOpeningLongHeights) {
            b.i16(symbolCount);
            // With a count other than kSymbolCount neither symbol slots nor states are written,
            // and the treatment positions follow directly. The reader must do the same: a damaged
            // count means nothing to read, not as many symbols as it says.
            if (symbolCount == nwindow::kSymbolCount) {
                states = symbolCount;
                for (int i = 0; i < symbolCount; ++i) {
                    // A slot is a byte that says whether an object follows, and then that object
                    // with its own tag. Only slot 0 can be filled here, which is enough to test an
                    // object of the wrong class.
                    if (i == 0 && !firstSymbol.empty()) {
                        b.u8(1).append(firstSymbol);
                    } else {
                        b.u8(0);
                    }
                }
            }
        } else if (v >= kVersionWindowSymbols) {
            states = v >= kVersionWindowFiveSymbols ? 5 : 4;
            for (int i = 0; i < states; ++i) {
                // These versions keep a number for each symbol in place of the symbol. A number
                // other than 0 announces a symbol record after the window's own, which
                // convertAfterRead fetches later.
                b.i32(oldSymbolRefs[size_t(i)]);
            }
        }
        if (v >= kVersionWindowSymbols) {
            for (int i = 0; i < states; ++i) {
                b.i16(0);
            }
            for (int i = 0; i < nwindow::kPositionCount; ++i) {
                b.i16(position);
            }
        }
        if (v >= kVersionWindowExteriorSash) {
            b.i16(15);
        }
        return b;
    }
};

// A whole window record of the version read into a new window.
std::unique_ptr<nwindow> windowReadAt(Document& document, const OldOpening& part, const OldWindowRows& rows,
                                      int32_t version)
{
    // Joins the two parts into one record and reads it with the window's full reader. The window
    // is made without a wall, so tests that want an old window to count as placed set the record's
    // placed field.
    Bytes bytes = part.at(version);
    bytes.append(rows.at(version).get());
    OldStream in(bytes.get(), version, document.getFloorPlan(1));
    auto window = std::make_unique<nwindow>(&document);
    window->read(in.stream);
    EXPECT_EQ(in.stream.tell(), bytes.size()) << "version " << version;
    return window;
}

// Follows three sizes through their widths. A byte of 255 means unset, and so does 255 in the
// first 16-bit form of the sash bottom, while 300 there is a real size. From the later 16-bit form
// on, 255 is an ordinary size again.
TEST(WindowVersions, OlderRowsAtTheirOlderWidths)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    struct Case {
        const char* what;
        int32_t version;
        int sashDepth;
        int sashBottom;
        int shutterWidth;
        int16_t depthAfter;
        int16_t bottomAfter;
        int16_t shutterAfter;
    };
    // Shutter widths before version 906 are in a coarse unit of four fine steps, so 5 becomes 5 *
    // 4 = 20; from 906 on the 5 is already in fine steps and stays.
    const Case cases[] = {
        {"sash sizes as bytes", 907, 24, 20, 5, 24, 20, 5},
        {"sash bytes 255", 899, 255, 255, 5, 32766, 32766, 20},
        {"sash bottom 16-bit with 255 for unset", 545, 24, 255, 5, 24, 32766, 20},
        {"sash bottom 16-bit above a byte", 545, 24, 300, 5, 24, 300, 20},
        {"sash sizes 16-bit", 908, 24, 255, 5, 24, 255, 5},
        {"shutter width in sub-units", 906, 24, 20, 5, 24, 20, 5},
        {"today", kVersionNewest, 24, 20, 5, 24, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldWindowRows rows;
        rows.sashDepth = c.sashDepth;
        rows.sashBottom = c.sashBottom;
        rows.shutterWidth = c.shutterWidth;
        std::unique_ptr<nwindow> window = windowReadAt(*document, part, rows, c.version);
        EXPECT_EQ(window->getSashDepth(), c.depthAfter);
        EXPECT_EQ(window->getSashBottomWidth(), c.bottomAfter);
        EXPECT_EQ(window->getShutterWidth(), c.shutterAfter);
        EXPECT_EQ(window->getOwnWindowType(), 7);
    }
    // Old coarse shutter widths are ten times larger in a metric plan.
    UnitSystemGuard metric(true);
    // The same record of version 905 read in metric units: the coarse 5 becomes 5 * 10 = 50.
    std::unique_ptr<nwindow> window = windowReadAt(*document, part, OldWindowRows(), 905);
    EXPECT_EQ(window->getShutterWidth(), 50);
}

// Reads the same rows on both sides of two thresholds. At 908 the frame sizes are bytes with an
// offset in four of the slots, at 909 they are shorts without it. At 1103 the unset treatment
// positions are turned into 0, at 1104 they are not.
TEST(WindowVersions, OldFrameBytesAndTreatmentPositions)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    OldWindowRows rows;
    rows.frames = {130, 255, 128, 7, 10, 255, 12, 140, 20, 2};
    rows.position = 32766;
    // Frame sizes 0, 1, 2 and 7 were stored 128 higher; 255 is unset.
    std::unique_ptr<nwindow> bytes = windowReadAt(*document, part, rows, 908);
    // Traced by slot: 130 - 128 = 2 in slot 0, unset in 1, 128 - 128 = 0 in 2 and 140 - 128 = 12
    // in 7. The 10 and 20 in slots 4 and 8 carry no offset and pass unchanged.
    const std::vector<int16_t> expected{2, 32766, 0, 7, 10, 32766, 12, 12, 20, 2};
    std::vector<int16_t> frames;
    for (int i = 0; i < nwindow::kFrameSizeCount; ++i) {
        frames.push_back(bytes->getFrameSize(i));
    }
    EXPECT_EQ(frames, expected);
    std::unique_ptr<nwindow> wide = windowReadAt(*document, part, rows, 909);
    EXPECT_EQ(wide->getFrameSize(0), 130);
    EXPECT_EQ(wide->getFrameSize(1), 255);
    // A window in no wall from before 1104 turns default treatment
    // positions into 0; from 1104 on they stay.
    std::unique_ptr<nwindow> before = windowReadAt(*document, part, rows, 1103);
    std::unique_ptr<nwindow> after = windowReadAt(*document, part, rows, 1104);
    for (int i = 0; i < nwindow::kPositionCount; ++i) {
        EXPECT_EQ(before->getTreatmentPosition(i), 0) << i;
        EXPECT_EQ(after->getTreatmentPosition(i), 32766) << i;
    }
}

// A window whose bottom is 3 in below its top is too low, and its bottom is moved to 80 - 6 = 74
// in while the top stays. The 4 in of the last case are enough and are kept. The repair holds for
// old and new versions alike, so it does not hang on a layout.
TEST(WindowVersions, AWindowTooLowStandsSixNominalInchesBelowItsTop)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    part.top = 80 * 16;
    part.bottom = 77 * 16;
    for (const int32_t version : {186, 1103, kVersionNewest}) {
        std::unique_ptr<nwindow> window = windowReadAt(*document, part, OldWindowRows(), version);
        EXPECT_EQ(window->getBottomHeight(), 74 * 16) << version;
        EXPECT_EQ(window->getTopHeight(), 80 * 16) << version;
    }
    part.bottom = 76 * 16;
    std::unique_ptr<nwindow> high = windowReadAt(*document, part, OldWindowRows(), kVersionNewest);
    EXPECT_EQ(high->getBottomHeight(), 76 * 16);
}

// Two kinds of damage to the symbols are reported once and lose just the symbol. The exterior sash
// material is the last field of the record, so its 15 shows that the reader was still at the right
// byte after the damage.
TEST(WindowVersions, ADamagedSymbolCountOrSymbolReadsNone)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    {
        OldWindowRows rows;
        rows.symbolCount = 4;
        const ReportWatch watch;
        std::unique_ptr<nwindow> window = windowReadAt(*document, part, rows, kVersionNewest);
        EXPECT_EQ(watch.count("numSyms == wnSymbolCount"), 1);
        EXPECT_EQ(window->getWindowSymbol(0), nullptr);
        EXPECT_EQ(window->getExteriorSashMaterial(), 15);
    }
    {
        // A moulding where a window symbol belongs.
        memoryBufferIOStream out;
        // Writes a whole tagged object of another class. The reader can read it to its end and so
        // stay in step, and must then refuse it because it is not a window symbol.
        moldingObject().writeObject(out);
        OldWindowRows rows;
        rows.firstSymbol = out.bytes();
        const ReportWatch watch;
        std::unique_ptr<nwindow> window = windowReadAt(*document, part, rows, kVersionNewest);
        EXPECT_EQ(watch.count("tobj != NULL"), 1);
        EXPECT_EQ(window->getWindowSymbol(0), nullptr);
        EXPECT_EQ(window->getExteriorSashMaterial(), 15);
    }
}

// The same cutting as for the opening's part, but through the window's own reader, so that the cut
// also falls into the window's rows, the symbol slots and the positions.
TEST(WindowVersions, WindowRecordsOfOldVersionsCutShortThrowTheStreamError)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    for (const int32_t version : {186, 299, 545, 907, 1103, kVersionNewest}) {
        Bytes whole = part.at(version);
        whole.append(OldWindowRows().at(version).get());
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            std::vector<uint8_t> bytes(whole.data.begin(), whole.data.begin() + static_cast<std::ptrdiff_t>(cut));
            OldStream in(bytes, version, document->getFloorPlan(1));
            nwindow window(document.get());
            EXPECT_THROW(window.read(in.stream), baseIOStream::exception) << "version " << version << " cut " << cut;
        }
    }
}

} // namespace

namespace {

// Most thresholds are here in pairs, the last version of one layout and the first of the next,
// since a wrong comparison sign shows at just those two. The windows read are thrown away; the
// check is the one inside windowReadAt that the record was used up. A new threshold should get its
// pair here and its branch in the builders.
TEST(WindowVersions, EveryLayoutThresholdReadsTheWholeRecord)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    OldOpening part;
    part.placed = 1;
    for (const int32_t v : {150, 158, 159, 162, 163, 186, 187, 196, 197, 198, 199, 214, 215, 299, 300, 312, 313, 437,
                            438, 481, 502, 536, 537, 545, 546, 592, 593, 598, 599, 604, 605, 622, 623, 628, 629, 644,
                            645, 899, 900, 905, 906, 907, 908, 909, 930, 931, 938, 939, 1103, 1104, 1210, 1211, 1220,
                            1221, 1232, 1233, 1283, 1284, 1483, 1484, 1514, 1515, 1526, 1527, kVersionNewest}) {
        SCOPED_TRACE(v);
        windowReadAt(*document, part, OldWindowRows(), v);
    }
}

} // namespace

namespace {

// A sash size set through the properties to what the default window has is stored as unset, so
// that it goes on following the default. Setting 24 stores 32766, and when the default changes to
// 26 the window answers 26. A different number, 28, is stored as it is.
TEST(WindowProperties, SashSizesSetToTheDefaultWindowsFollowIt)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    // The default window is looked up from the floor and changed in place. The window under test
    // has to sit in a wall of that floor, so that the property code finds the same default.
    auto* fallback = dynamic_cast<nwindow*>(floor->getDefaultWindow());
    ASSERT_NE(fallback, nullptr);
    fallback->setSashDepth(24);
    fallback->setSashSideWidth(20);
    fallback->setSashTopWidth(30);
    nwindow window(document.get());
    window.setWall(sixInchWall(*document));
    const auto property = [&](int32_t index) {
        GenProp value;
        window.getGenericPropertyValue(index, value);
        return value.getLong();
    };
    const auto set = [&](int32_t index, int32_t number) {
        GenProp value;
        value.setLong(number);
        window.setGenericPropertyValue(index, value);
    };
    // Unset sizes answer the default window's.
    EXPECT_EQ(property(45), 24);
    EXPECT_EQ(property(46), 20);
    EXPECT_EQ(property(48), 30);
    set(45, 24);
    EXPECT_EQ(window.getSashDepth(), 32766);
    fallback->setSashDepth(26);
    EXPECT_EQ(property(45), 26);
    set(45, 28);
    EXPECT_EQ(window.getSashDepth(), 28);
    // A top width equal to the side width stores 0 and follows the side.
    set(48, 20);
    // The top width has a second mark: 0 ties it to the side width. It is stored because 20 is the
    // side width but not the default's top width of 30, and the property then moves to 22 together
    // with the side.
    EXPECT_EQ(window.getSashTopWidth(), 0);
    EXPECT_EQ(property(48), 20);
    set(46, 22);
    EXPECT_EQ(property(48), 22);
    set(48, 30);
    // Here 30 is the default window's own top width, so the size goes back to the unset mark. 31
    // agrees with neither the side nor the default and is kept as a number.
    EXPECT_EQ(window.getSashTopWidth(), 32766);
    set(48, 31);
    EXPECT_EQ(window.getSashTopWidth(), 31);
    window.setWall(nullptr);
}

// The lite counts keep to one to eight (stored less one), the lite
// pattern to 0 to 6 (anything else stores 0).
TEST(WindowProperties, LiteCountsAndPatternsKeepToTheirRange)
{
    struct Count {
        int16_t asked;
        int16_t stored;
    };
    // A new window for each count, so that a value held to the range cannot be confused with one
    // left from the case before.
    for (const Count c : {Count{9, 7}, Count{-1, 0}, Count{0, 0}, Count{1, 0}, Count{8, 7}, Count{4, 3}}) {
        SCOPED_TRACE(c.asked);
        nwindow window(nullptr);
        window.setLitesAcross(c.asked);
        window.setLitesVertical(c.asked);
        EXPECT_EQ(window.getLitesAcross(), c.stored);
        EXPECT_EQ(window.getLitesVertical(), c.stored);
        EXPECT_EQ(window.getLiteSettings() & 0x3u, 0x3u) << "the sash bits stay";
    }
    struct Pattern {
        int16_t asked;
        int16_t stored;
    };
    for (const Pattern p : {Pattern{7, 0}, Pattern{-1, 0}, Pattern{6, 6}, Pattern{3, 3}}) {
        nwindow window(nullptr);
        window.setLitePattern(2);
        // The pattern was 2 just before, so a 0 after 7 or -1 is what the setter stored and not a
        // starting value.
        window.setLitePattern(p.asked);
        EXPECT_EQ(window.getLitePattern(), p.stored) << p.asked;
    }
}

namespace {

// The properties from first on are the mouldings of the opening's trim slots
// 0 on as objects: a copy is answered, a moulding set is copied into its
// slot, and a number changes nothing.
void expectMouldingObjectProperties(opening& object, int32_t first, int slots)
{
    // Goes through the slots in turn, each with a moulding of its own number, 100 + slot, so an
    // index that lands in the wrong slot is noticed. The checks run in the order empty, set, read
    // back, wrong type, and each step relies on the one before.
    for (int32_t index = first; index < first + slots; ++index) {
        SCOPED_TRACE(index);
        const int slot = index - first;
        GenProp empty;
        object.getGenericPropertyValue(index, empty);
        // An empty slot still answers with the object type and a null object. A caller can tell
        // from the type that the property takes an object, even when there is none.
        EXPECT_EQ(empty.getType(), gpLOBJECT);
        EXPECT_EQ(empty.getLObject(), nullptr);
        moldingObject given;
        given.setKindValue(100 + slot);
        GenProp value;
        // The value gets a clone of its own, since given lives on the stack and cannot be handed
        // over to a unique pointer.
        value.setLObject(std::unique_ptr<lobject>(given.clone()));
        object.setGenericPropertyValue(index, value);
        ASSERT_NE(object.getMolding(slot), nullptr);
        EXPECT_EQ(object.getMolding(slot)->getKindValue(), 100 + slot);
        GenProp back;
        object.getGenericPropertyValue(index, back);
        const auto* answered = dynamic_cast<const moldingObject*>(back.getLObject());
        ASSERT_NE(answered, nullptr);
        EXPECT_NE(answered, object.getMolding(slot)) << "the property answers a copy";
        EXPECT_EQ(answered->getKindValue(), 100 + slot);
        GenProp number;
        number.setLong(0);
        // A number, even 0, is not taken as a wish to empty the slot. Emptying takes a value of
        // object type without an object, as the tests below do it.
        object.setGenericPropertyValue(index, number);
        EXPECT_NE(object.getMolding(slot), nullptr);
    }
}

} // namespace

// Properties 60 to 65 are the mouldings of the six trim slots as objects;
// an object value without one empties the slot.
TEST(WindowProperties, TheSixMouldingsAreObjectProperties)
{
    // Property 62 is slot 62 - 60 = 2. Emptying it must leave its neighbour in slot 3 as the
    // helper filled it.
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    expectMouldingObjectProperties(window, 60, 6);
    GenProp none;
    none.setLObject(nullptr);
    window.setGenericPropertyValue(62, none);
    EXPECT_EQ(window.getMolding(2), nullptr);
    EXPECT_NE(window.getMolding(3), nullptr);
}

// A door's properties 59 to 62 are its interior and exterior casing and
// lintel mouldings as objects; an object value without one empties the
// slot, and the handle material before them stays a number.
TEST(DoorProperties, TheCasingAndLintelMouldingsAreObjectProperties)
{
    // The door's mouldings start one number earlier than the window's and are four instead of six,
    // so 61 is slot 2. Property 58, directly before them, has to keep its number type, which would
    // break if the range of mouldings began one too early.
    UnitSystemGuard units(false);
    door object(nullptr);
    expectMouldingObjectProperties(object, 59, 4);
    EXPECT_EQ(object.getMolding(4), nullptr) << "the sill slots are no door property";
    GenProp none;
    none.setLObject(nullptr);
    object.setGenericPropertyValue(61, none);
    EXPECT_EQ(object.getMolding(2), nullptr);
    EXPECT_NE(object.getMolding(3), nullptr);
    GenProp material;
    object.getGenericPropertyValue(58, material);
    EXPECT_EQ(material.getType(), gpLONG);
}

// Each of the properties 39 to 44, 52 and 53 stands for bits in one of three words. Setting one
// must change its own word alone, so all three are compared, with 0x3000 being the flags a new
// window has anyway.
TEST(WindowProperties, FlagsBitsAndPositionsByNumber)
{
    UnitSystemGuard units(false);
    nwindow window(nullptr);
    struct Case {
        int32_t index;
        int32_t number;
        uint32_t treatments;
        uint32_t windowFlags;
        uint8_t options;
    };
    const Case cases[] = {
        {39, 1, 0x80, 0x3000, 0},  {40, 1, 0x40, 0x3000, 0},     {41, 1, 0, 0x3100, 0},   {42, 1, 0, 0x3200, 0},
        {43, 1, 0, 0x3000, 0x1},   {44, 1, 0, 0x3000, 0x20},      {52, 1, 0x3, 0x3000, 0}, {53, 1, 0x10, 0x3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starts from a new window for each property, so that the words hold nothing but the bits
        // of the property being tested.
        nwindow fresh(nullptr);
        GenProp value;
        value.setLong(c.number);
        fresh.setGenericPropertyValue(c.index, value);
        EXPECT_EQ(fresh.getTreatmentFlags(), c.treatments);
        EXPECT_EQ(fresh.getWindowFlags(), c.windowFlags);
        EXPECT_EQ(fresh.getThirdOptions(), c.options);
        GenProp back;
        fresh.getGenericPropertyValue(c.index, back);
        // Property 52 sets two bits, 0x3, yet reads back as 1: these properties answer yes or no
        // and not the bits themselves.
        EXPECT_EQ(back.getLong(), 1);
        value.setLong(0);
        fresh.setGenericPropertyValue(c.index, value);
        EXPECT_EQ(fresh.getTreatmentFlags(), 0u);
        EXPECT_EQ(fresh.getWindowFlags(), 0x3000u);
    }
    GenProp value;
    value.setLong(60);
    window.setGenericPropertyValue(73, value);
    // The number of the property and the index in the array differ: 73 is treatment position 2 and
    // 55 is frame size 6.
    EXPECT_EQ(window.getTreatmentPosition(2), 60);
    window.setGenericPropertyValue(55, value);
    EXPECT_EQ(window.getFrameSize(6), 60);
    window.setGenericPropertyValue(66, value);
    EXPECT_EQ(window.getKindValue(), 60);
}

} // namespace

namespace {

// The faces of a kind the window added, and their bounds along x and z.
struct KindFaces {
    // The bounds start inside out. If no face of the kind is found, the minimum stays at 1e300 and
    // a comparison with a real coordinate fails, so an empty result does not pass for a match.
    int count = 0;
    double minX = 1e300, maxX = -1e300, minZ = 1e300, maxZ = -1e300;
};

KindFaces facesOfKind(plan3D& model, uint32_t kind)
{
    KindFaces found;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        // The list may hold empty slots, so the pointer is tested before the kind is read.
        if (face == nullptr || face->mKind != kind) {
            continue;
        }
        ++found.count;
        for (const Location3& p : face->getVertices()) {
            found.minX = std::min(found.minX, p.x);
            found.maxX = std::max(found.maxX, p.x);
            found.minZ = std::min(found.minZ, p.z);
            found.maxZ = std::max(found.maxZ, p.z);
        }
    }
    return found;
}

// Builds the same window twice, without and with frame widths, and measures the glass and the
// members. At 60 in along the wall and 36 in wide the hole runs from 42 to 78, and the expected
// numbers are counted inward from these two.
TEST(WindowFaces, AWindowWithoutSymbolIsAFrameRingAndASashRoundItsGlass)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    Wall* wall = sixInchWall(*document);
    nwindow window(document.get());
    window.setWall(wall);
    window.setPositionAlong(60.0);
    window.setWidth(36.0);
    window.setBottomHeight(44 * 16);
    window.setTopHeight(80 * 16);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    // The heights of the hole in the model come from this call and not from the window's own 44
    // and 80 in, because the model's heights also depend on the room or floor. The checks on z
    // start from bottom and top.
    window.getRoomHeightLimits(floorZ, ceiling, bottom, top);
    // The plan's default window gives no type, sash or frame sizes either
    // (a new plan's is a double hung window with 1.5-in sashes).
    auto& fallback = document->getGenInfo()->getDefaultAs<nwindow>(3);
    fallback.setWindowType(0);
    fallback.setSashDepth(opening::kSizeFromDefault);
    fallback.setSashSideWidth(opening::kSizeFromDefault);
    fallback.setSashBottomWidth(opening::kSizeFromDefault);
    fallback.setSashTopWidth(opening::kSizeFromDefault);
    fallback.setSashMiddleWidth(opening::kSizeFromDefault);
    for (int n = 0; n < nwindow::kFrameSizeCount; ++n) {
        fallback.setFrameSize(n, opening::kSizeFromDefault);
    }
    {
        // Without frame widths, nor any from the plan's default window: no
        // ring, one fixed sash of 2-in members round the glass.
        plan3D model(floor, document->getGenInfo());
        window.buildKindFaces(model);
        const KindFaces glass = facesOfKind(model, 'n');
        EXPECT_EQ(glass.count, 2);
        // 42 + 2 = 44 and 78 - 2 = 76: with no frame, the 2-in sash members are all that stands
        // between the jambs and the glass. The count of 2 is one face for each side of the pane.
        EXPECT_NEAR(glass.minX, 44.0, 1e-9);
        EXPECT_NEAR(glass.maxX, 76.0, 1e-9);
        EXPECT_NEAR(glass.minZ, bottom + 2.0, 1e-9);
        EXPECT_NEAR(glass.maxZ, top - 2.0, 1e-9);
        const KindFaces sash = facesOfKind(model, nwindow::kFrameFaceKind);
        EXPECT_NEAR(sash.minX, 42.0, 1e-9);
        EXPECT_NEAR(sash.maxX, 78.0, 1e-9);
    }
    {
        // Frame widths of 2 inches at the sides, 3 at the bottom and 1 at
        // the top: four boxes round the sash, which is smaller.
        window.setFrameSize(5, 32);
        window.setFrameSize(4, 48);
        window.setFrameSize(6, 16);
        window.setFrameSize(8, 48);
        plan3D model(floor, document->getGenInfo());
        window.buildKindFaces(model);
        const KindFaces glass = facesOfKind(model, 'n');
        EXPECT_EQ(glass.count, 2);
        EXPECT_NEAR(glass.minX, 46.0, 1e-9);
        EXPECT_NEAR(glass.maxX, 74.0, 1e-9);
        EXPECT_NEAR(glass.minZ, bottom + 3.0 + 2.0, 1e-9);
        EXPECT_NEAR(glass.maxZ, top - 1.0 - 2.0, 1e-9);
        const KindFaces ring = facesOfKind(model, nwindow::kFrameFaceKind);
        // Eight boxes, the ring's and the sash's, their inner faces
        // taking the interior code.
        EXPECT_EQ(ring.count, 8 * 5);
        EXPECT_EQ(facesOfKind(model, 'k').count, 8);
        EXPECT_NEAR(ring.minX, 42.0, 1e-9);
        EXPECT_NEAR(ring.maxX, 78.0, 1e-9);
    }
    {
        // A window too narrow to build adds nothing through its wall.
        window.setWidth(0.05);
        plan3D model(floor, document->getGenInfo());
        window.buildFaces(model);
        EXPECT_EQ(facesOfKind(model, 'n').count, 0);
    }
    window.setWall(nullptr);
}

} // namespace

namespace {

// Counts the step messages that tell the roof edge of a new opening. The count has to go up by one
// for the placed window and stay there for the preview and the doorway.
TEST(OpeningPlacing, APlacedWindowTellsTheRoofEdgeAndADoorwayToolDoesNot)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    Wall* wall = sixInchWall(*document);
    std::vector<std::string> steps;
    // The recorder writes into a local vector through a reference, so the former recorder is put
    // back at the end of the test, before that vector goes out of scope.
    const StepRecorder previous =
        setStepRecorder([&steps](const std::string& step) { steps.push_back(step); });
    const auto told = [&steps] {
        return std::count(steps.begin(), steps.end(), std::string("roof edge told of a new opening"));
    };
    opening* window = placeOpeningInNearestWall(*floor, Location2(60, 0), 0, 341, nullptr, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getWall(), wall);
    EXPECT_EQ(told(), 1);
    // A preview is not placed, and a doorway tool leaves the roof alone.
    opening* preview = placeOpeningInNearestWall(*floor, Location2(20, 0), 0, 341, nullptr, true);
    EXPECT_EQ(told(), 1);
    // A preview belongs to the caller, who deletes it. The two placed openings are in the wall and
    // are left there.
    delete preview;
    opening* doorway = placeOpeningInNearestWall(*floor, Location2(100, 0), 0, 525, nullptr, false);
    EXPECT_NE(doorway, nullptr);
    EXPECT_EQ(told(), 1);
    setStepRecorder(previous);
}

} // namespace

namespace {

// For side 0 or 1 one face is the exterior and the other the interior, and 0x2000000 and 0x1000000
// suppress the casing on the first and the second. For side 2 both faces count as interior, so the
// interior bit clears both, unless 0x800000 names face 0 as the exterior.
TEST(OpeningTrim, MadeMatesAndSuppressionBitsDecideTheTrimOnEachFace)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    Wall* wall = sixInchWall(*document);
    struct Case {
        const char* what;
        int16_t side;
        uint32_t flags;
        std::array<bool, 2> trim;
    };
    const Case cases[] = {
        {"exterior side 0", 0, 0, {true, true}},
        {"exterior casing suppressed on side 0", 0, 0x2000000, {false, true}},
        {"interior casing suppressed on side 0", 0, 0x1000000, {true, false}},
        {"exterior casing suppressed on side 1", 1, 0x2000000, {true, false}},
        {"interior wall: both faces are interior", 2, 0x1000000, {false, false}},
        {"interior wall: the exterior bit alone suppresses nothing", 2, 0x2000000, {true, true}},
        {"interior wall with face 0 as its exterior", 2, 0x800000 | 0x2000000, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nwindow window(document.get());
        window.setSide(c.side);
        window.setStateFlags(c.flags, true);
        EXPECT_EQ(window.hasTrimOnFace(0), c.trim[0]);
        EXPECT_EQ(window.hasTrimOnFace(1), c.trim[1]);
    }
    // A made mate of kind 0 shows no trim; one of kind 2 none on the face
    // the wall gives as its side there.
    nwindow mate(document.get());
    // The mate needs a wall and a place along it, because for mate kind 2 the answer depends on
    // which side the wall gives at that place.
    mate.setWall(wall);
    mate.setPositionAlong(60.0);
    mate.setSide(4);
    mate.setFlags2(opening::kMadeAsMate);
    mate.setMateKind(0);
    EXPECT_FALSE(mate.hasTrimOnFace(0));
    EXPECT_FALSE(mate.hasTrimOnFace(1));
    mate.setMateKind(2);
    // Without rooms the wall gives no side there: trim on both faces.
    ASSERT_EQ(wall->getSideAt(60.0, 341), 4);
    EXPECT_TRUE(mate.hasTrimOnFace(0));
    EXPECT_TRUE(mate.hasTrimOnFace(1));
    // The outside on the wall's first room list decides its side.
    auto outside = std::make_unique<room>();
    outside->setRoomType(0);
    outside->setFloorAndCeiling(0.0, 109.0);
    // The room gets the whole length of the wall, from its first vertex to its last, and must then
    // be linked before the wall can tell its side from it. The test does not fix which side comes
    // out, and derives the expected trim from it.
    outside->addWallSide(wall, 0, wall->getVertices().front().get(), wall->getVertices().back().get());
    ASSERT_TRUE(outside->linkWallSides());
    const int16_t wallSide = wall->getSideAt(60.0, 341);
    ASSERT_TRUE(wallSide == 0 || wallSide == 1) << wallSide;
    EXPECT_FALSE(mate.hasTrimOnFace(wallSide));
    EXPECT_TRUE(mate.hasTrimOnFace(static_cast<int16_t>(1 - wallSide)));
    // The opening that made the mate keeps its trim.
    mate.setFlags2(opening::kMadeItsMate);
    EXPECT_TRUE(mate.hasTrimOnFace(wallSide));
    mate.setWall(nullptr);
}

} // namespace

// --- Doors ----------------------------------------------------------------------------

namespace {

// The door's own part of its record as a file of some version holds it.
struct OldDoorPart {
    // The door's part in the units of the file. The positions 48, 576, 672 and 112 are 3, 36, 42
    // and 7 in at sixteen steps an inch. Fields that exist for some versions alone are named with
    // their limits, and changing them has no effect on the other layouts.
    uint8_t thickness = 28;
    uint32_t flags = 0x20;
    uint8_t litePattern = 0;
    uint8_t oldFlagByte = 0x20; // before version 313: flags and lite pattern in one byte
    int16_t hinge = 0;
    int16_t swing = 0;
    int16_t type = 1;
    double angle = 90.0;
    int16_t angleCode = 0; // before version 1341
    int32_t style = 1;
    int16_t threshold = 4;
    int16_t material = 12;
    int16_t handleMaterial = 6;
    uint8_t railWidth = 0;
    int16_t bottomRail = 0;
    uint32_t lites = 0;
    uint8_t rayMullions = 0;
    int16_t garageSections = 0;
    std::array<int16_t, 5> styles{1, 2, 3, 2, 1};
    std::array<int16_t, 4> positions{48, 576, 672, 112};
    int32_t oldDoorSymbol = 0; // before version 900
    int32_t oldHardwareSymbol = 0; // of the first hardware part, before 900

    // Follows the opening's part directly, as the window's rows do. The order of the fields hardly
    // changes over the versions; what changes is their width, and where the symbols are kept.
    Bytes at(int32_t v) const
    {
        Bytes b;
        b.u8(thickness);
        if (v < kVersionDoorFlagsWide) {
            // One byte for two fields: the low three bits are the lite pattern, the rest are
            // flags. In the test below 0x2B is read as pattern 3 and flags 0x28.
            b.u8(oldFlagByte);
        } else {
            b.u32(flags).u8(litePattern);
        }
        b.i16(hinge).i16(swing).i16(type);
        if (v < kVersionDoorSwingAngleDouble) {
            b.i16(angleCode);
        } else {
            b.f64(angle);
        }
        // The style was a byte, then 32 bits, and is 16 bits today, so the widest form can hold
        // numbers that do not fit the member. 0x7FFFFFFF marks the default door there and is read
        // as 32766.
        if (v < kVersionDoorSymbolsInRecord) {
            b.u8(style);
        } else if (v < kVersionDoorStyleShort) {
            b.i32(style);
        } else {
            b.i16(style);
        }
        if (v >= kVersionDoorThresholdSide) {
            b.i16(threshold);
        }
        if (v < kVersionDoorMaterialNumbers) {
            b.u8(255).u8(material);
        } else {
            b.i16(material);
        }
        if (v >= kVersionDoorHandleMaterial) {
            b.i16(handleMaterial);
        }
        b.u8(railWidth);
        // As with the window's sash, a byte in the middle versions and a short before and after. A
        // value such as 300 can be tested only outside the byte range.
        if (v >= kVersionDoorBottomRailByte && v < kVersionDoorBottomRailWide) {
            b.u8(bottomRail);
        } else {
            b.i16(bottomRail);
        }
        if (v < kVersionDoorFlagsWide) {
            b.u8(static_cast<int>(lites));
        } else {
            b.u32(lites);
        }
        b.u8(rayMullions);
        if (v >= kVersionDoorGarageSections) {
            b.i16(garageSections);
        }
        if (v < kVersionDoorSymbolsInRecord) {
            // In these versions the symbols are records of their own after the door, and the door
            // holds a number for each. Up to the five-part layout there are two hardware parts and
            // no positions, and before the hardware styles nothing but the leaf's number.
            b.i32(oldDoorSymbol);
            if (v >= kVersionDoorHardwareStyles) {
                const size_t parts = v < kVersionDoorFiveHardwareParts ? 2 : 5;
                for (size_t i = 0; i < parts; ++i) {
                    b.i16(styles[i]);
                }
                for (size_t i = 0; i < parts; ++i) {
                    b.i32(i == 0 ? oldHardwareSymbol : 0);
                }
                if (v >= kVersionDoorFiveHardwareParts) {
                    for (const int16_t position : positions) {
                        b.i16(position);
                    }
                }
            }
            // The older layouts end here. The symbol slots below belong to versions that keep the
            // symbols inside the record, and must not be added to them.
            return b;
        }
        b.u8(0);
        for (const int16_t s : styles) {
            b.i16(s);
        }
        // Five empty hardware slots of one byte each, like the single zero for the leaf above. A
        // filled slot would have the object after its byte.
        b.zeros(5);
        for (const int16_t position : positions) {
            b.i16(position);
        }
        return b;
    }
};

// A door's whole record of the version, read into the door; the reader
// must take every byte.
void readDoorRecord(door& into, const OldOpening& opening, const OldDoorPart& part, int32_t version, basePlan* plan)
{
    // A door's record is the opening's part followed at once by its own. The door is passed in and
    // not made here, so that a test can put it into a wall first and see an old swing angle being
    // read against that wall.
    Bytes bytes = opening.at(version);
    bytes.append(part.at(version).get());
    OldStream in(bytes.get(), version, plan);
    into.read(in.stream);
    EXPECT_EQ(in.stream.tell(), bytes.size()) << "version " << version;
}

} // namespace

// Each case changes the field whose layout it is about; the others should come out the same. The
// record holds threshold side 1 throughout, but versions that do not store it give 4, and version
// 312 has no handle material and gives -32768.
TEST(DoorVersions, OlderLayoutsGiveTodaysMembers)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    struct Case {
        const char* what;
        int32_t version;
        uint8_t oldFlagByte;
        int32_t style;
        int16_t bottomRail;
        double angle;
        // Expected.
        uint8_t litePattern;
        uint32_t flags;
        int16_t styleAfter;
        int16_t bottomRailAfter;
        double angleAfter;
        int16_t threshold;
        int16_t handleMaterial;
    };
    // The bottom rail is tested at 545, 600 and 655, on both sides of the byte range and within
    // it. 300 does not fit in a byte, so a reader that took the wrong width would show. The angle
    // of 30 degrees is used from 1341 on; before that the code 0 gives 45 for a door in no wall.
    const Case cases[] = {
        // One byte held the lite pattern and the flags.
        {"flags and lite pattern in one byte", 312, 0x2B, 1, 7, 0.0, 3, 0x28, 1, 7, 45.0, 4, -32768},
        {"a 32-bit style of the default door", 950, 0x20, 0x7FFFFFFF, 7, 0.0, 0, 0x20, 32766, 7, 45.0, 4, 6},
        {"a 32-bit style of 255 is kept", 950, 0x20, 255, 7, 0.0, 0, 0x20, 255, 7, 45.0, 4, 6},
        {"the bottom rail as one byte", 600, 0x20, 1, 200, 0.0, 0, 0x20, 1, 200, 45.0, 4, 6},
        {"the bottom rail in two bytes, before", 545, 0x20, 1, 300, 0.0, 0, 0x20, 1, 300, 45.0, 4, 6},
        {"the bottom rail in two bytes, after", 655, 0x20, 1, 300, 0.0, 0, 0x20, 1, 300, 45.0, 4, 6},
        {"an angle code, no wall: 45 degrees", 1340, 0x20, 1, 7, 30.0, 0, 0x20, 1, 7, 45.0, 1, 6},
        {"the swing angle as a double", 1341, 0x20, 1, 7, 30.0, 0, 0x20, 1, 7, 30.0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldOpening old;
        OldDoorPart part;
        part.oldFlagByte = c.oldFlagByte;
        part.style = c.style;
        part.bottomRail = c.bottomRail;
        part.angle = c.angle;
        part.threshold = 1;
        door read(document.get());
        readDoorRecord(read, old, part, c.version, floor);
        EXPECT_EQ(read.getLitePattern(), c.litePattern);
        EXPECT_EQ(read.getDoorFlags(), c.flags);
        EXPECT_EQ(read.getDoorStyle(), c.styleAfter);
        EXPECT_EQ(read.getBottomRail(), c.bottomRailAfter);
        EXPECT_EQ(read.getSwingAngle(), c.angleAfter);
        EXPECT_EQ(read.getThresholdSide(), c.threshold);
        EXPECT_EQ(read.getHandleMaterial(), c.handleMaterial);
        EXPECT_EQ(read.getDoorMaterial(), 12);
    }
}

// The same part is read at versions before and after the changes to hardware and styles. What a
// stored number means depends on the version: a first handle style of 6 reads as the default's at
// 500 and as a true 6 at 623, and a door style of 0 is the default's, style 1 or 0 by age.
TEST(DoorVersions, OldHardwareAndStylesAreBroughtToTodaysValues)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    OldDoorPart part;
    part.styles = {6, 255, 3, 1, 0};
    part.style = 0;
    part.garageSections = 9;
    {
        SCOPED_TRACE("two parts, styles of 255 and their bounds, style 0 of the default");
        // Version 500 stores two hardware parts, so the third style in the array does not reach
        // the file and part 2 reads 0. At 540 five parts are stored, and the same 3 is read and
        // turned into the default's.
        part.type = door::kKindGarage;
        const ReportWatch watch(true);
        door read(document.get());
        readDoorRecord(read, OldOpening(), part, 500, floor);
        EXPECT_EQ(read.getHandleStyle(0), 32766);
        EXPECT_EQ(read.getHandleStyle(1), 0);
        EXPECT_EQ(read.getHandleStyle(2), 0);
        EXPECT_EQ(watch.count("314002639"), 1);
        EXPECT_EQ(read.getDoorStyle(), 32766);
        // No positions stored: the door's own stay unset.
        EXPECT_EQ(read.getHandlePos(1), 32766);
        EXPECT_EQ(read.getGarageSections(), 9);
    }
    {
        SCOPED_TRACE("five parts and their positions; garage sections not stored");
        const ReportWatch watch(true);
        door read(document.get());
        readDoorRecord(read, OldOpening(), part, 540, floor);
        EXPECT_EQ(read.getHandleStyle(2), 32766);
        EXPECT_EQ(read.getHandleStyle(3), 1);
        EXPECT_EQ(read.getHandlePos(3), 112);
    }
    {
        SCOPED_TRACE("no garage sections stored");
        door read(document.get());
        readDoorRecord(read, OldOpening(), part, 349, floor);
        // Version 349 has no place for the garage sections, so the 9 set above is not written and
        // the door has 4.
        EXPECT_EQ(read.getGarageSections(), 4);
        // Before the hardware was stored a free door takes 3, 36, 42, 7 in.
        EXPECT_EQ(read.getHandlePos(0), 48);
        EXPECT_EQ(read.getHandlePos(2), 42 * 16);
        EXPECT_EQ(read.getDoorStyle(), 1);
    }
    {
        SCOPED_TRACE("a style of 0 before 399 is style 1; kept from 623");
        door before(document.get());
        readDoorRecord(before, OldOpening(), part, 398, floor);
        EXPECT_EQ(before.getDoorStyle(), 1);
        door kept(document.get());
        readDoorRecord(kept, OldOpening(), part, 623, floor);
        EXPECT_EQ(kept.getDoorStyle(), 0);
        EXPECT_EQ(kept.getHandleStyle(0), 6);
    }
}

// A side can be 0 or 1. Other numbers are read as 0 with a report for each member, and the record
// is still taken as a whole.
TEST(DoorVersions, BadHingeAndSwingSidesAreReportedAndReadAsZero)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    OldDoorPart part;
    part.hinge = 2;
    part.swing = -1;
    const ReportWatch watch(true);
    door read(document.get());
    readDoorRecord(read, OldOpening(), part, kVersionNewest, floor);
    EXPECT_EQ(read.getStoredHingeSide(), 0);
    EXPECT_EQ(read.getSwingSide(), 0);
    EXPECT_EQ(watch.count("314007978"), 1);
    EXPECT_EQ(watch.count("314007979"), 1);
    // A free door of an old file opens away from the exterior side: side 1
    // looks outside through the wall's face 0, so the door swings to face 1.
    OldOpening exterior;
    // The sides are made valid before the second part, so that a change of the swing comes from
    // the rule for old doors and not from the repair above. Versions 676 and 677 are the two sides
    // of that rule.
    exterior.side = 1;
    part.hinge = 1;
    part.swing = 0;
    door old(document.get());
    readDoorRecord(old, exterior, part, 676, floor);
    EXPECT_EQ(old.getSwingSide(), 1);
    door kept(document.get());
    readDoorRecord(kept, exterior, part, 677, floor);
    EXPECT_EQ(kept.getSwingSide(), 0);
}

namespace {

// A door with every stored member away from its default.
std::unique_ptr<door> doorOfEverySetting(Document& document)
{
    // As for the window, values that differ from a new door's. The rail width of 255 and the
    // bottom rail of 32766 are the marks for the default door's size, one for a byte and one for
    // 16 bits, and have to survive the file like ordinary numbers.
    auto made = std::make_unique<door>(&document);
    made->setWidth(34.0);
    made->setThickness(30);
    made->setDoorFlags(0x20 | 0x100 | 0x200 | 0x400);
    made->setLitePattern(5);
    made->setHingeSide(1);
    made->setSwingSide(1);
    made->setDoorKind(door::kKindSliding);
    made->setSwingAngle(72.25);
    made->setDoorStyle(11);
    made->setDoorMaterial(41);
    made->setHandleMaterial(17);
    made->setRailWidth(255);
    made->setBottomRail(32766);
    made->setLites(0xA4);
    made->setRayMullions(3);
    made->setGarageSections(6);
    for (int part = 0; part < door::dHandleCount; ++part) {
        made->setHandleStyle(part, static_cast<int16_t>(part + 2));
    }
    for (int n = 0; n < door::dHandPosCount; ++n) {
        made->setHandlePos(n, static_cast<int16_t>(100 * n + 7));
    }
    return made;
}

void expectSameDoorMembers(const door& a, const door& b)
{
    // The threshold side is not compared: a clone goes back to 4, and the test below compares a
    // clone with its original through this function. The hinge side is taken as stored, not as
    // worked out from other members.
    EXPECT_EQ(a.getThickness(), b.getThickness());
    EXPECT_EQ(a.getDoorFlags(), b.getDoorFlags());
    EXPECT_EQ(a.getLitePattern(), b.getLitePattern());
    EXPECT_EQ(a.getStoredHingeSide(), b.getStoredHingeSide());
    EXPECT_EQ(a.getSwingSide(), b.getSwingSide());
    EXPECT_EQ(a.getDoorKind(), b.getDoorKind());
    EXPECT_EQ(a.getSwingAngle(), b.getSwingAngle());
    EXPECT_EQ(a.getDoorStyle(), b.getDoorStyle());
    EXPECT_EQ(a.getDoorMaterial(), b.getDoorMaterial());
    EXPECT_EQ(a.getHandleMaterial(), b.getHandleMaterial());
    EXPECT_EQ(a.getRailWidth(), b.getRailWidth());
    EXPECT_EQ(a.getBottomRail(), b.getBottomRail());
    EXPECT_EQ(a.getLites(), b.getLites());
    EXPECT_EQ(a.getRayMullions(), b.getRayMullions());
    EXPECT_EQ(a.getGarageSections(), b.getGarageSections());
    for (int part = 0; part < door::dHandleCount; ++part) {
        EXPECT_EQ(a.getHandleStyle(part), b.getHandleStyle(part)) << "style " << part;
    }
    for (int n = 0; n < door::dHandPosCount; ++n) {
        EXPECT_EQ(a.getHandlePos(n), b.getHandlePos(n)) << "position " << n;
    }
}

} // namespace

// Two checks in one: a copy keeps the members of a door read from a file except its threshold
// side, and a door with other values in its members comes back from today's record unchanged.
TEST(DoorVersions, ADoorWithoutSymbolsWritesSixEmptySymbolSlotsAndComesBackWhole)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    // Read from a record with a threshold side, which a copy does not keep.
    OldDoorPart part;
    part.threshold = 0;
    door fromFile(document.get());
    readDoorRecord(fromFile, OldOpening(), part, kVersionNewest, floor);
    ASSERT_EQ(fromFile.getThresholdSide(), 0);
    const std::unique_ptr<door> copy(static_cast<door*>(fromFile.clone()));
    EXPECT_EQ(copy->getThresholdSide(), 4);
    expectSameDoorMembers(fromFile, *copy);

    std::unique_ptr<door> written = doorOfEverySetting(*document);
    memoryBufferIOStream out;
    written->writeObject(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    // The record ends: leaf symbol slot, five styles, five hardware slots,
    // four positions.
    ASSERT_GT(bytes.size(), 24u);
    // The tail is 1 byte for the leaf's slot, 5 * 2 for the styles, 5 for the hardware slots and 4
    // * 2 for the positions, 24 in all. The first style is at offset 1 and the first hardware slot
    // at 1 + 10 = 11.
    const size_t tail = bytes.size() - 24;
    EXPECT_EQ(bytes[tail], 0);
    EXPECT_EQ(bytes[tail + 1], 2); // the first style's low byte
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bytes[tail + 11 + i], 0) << "hardware slot " << i;
    }
    memoryBufferIOStream in(bytes);
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<door*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), bytes.size());
    expectSameDoorMembers(*written, *back);
    EXPECT_EQ(back->getDoorSymbol(), nullptr);
    EXPECT_TRUE(back->isSameAs(written.get()));
    // Changes a single member to show that isSameAs looks at it; the equality on the line before
    // could otherwise come from a comparison that skips it.
    back->setGarageSections(5);
    EXPECT_FALSE(back->isSameAs(written.get()));
}

// Damage is handled on two levels. A single read throws the stream error, and on a file-like
// stream readObject catches the loss of one object, answers null and goes on with the next.
TEST(DoorVersions, RecordsCutShortOrDamagedFailWithAStreamErrorAndTheNextObjectIsRead)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    Bytes whole = OldOpening().at(kVersionNewest);
    const size_t openingPart = whole.size();
    whole.append(OldDoorPart().at(kVersionNewest).get());
    // The cuts fall at the very start of the door's part, inside its flags, which take bytes 1 to
    // 4, further in, and one byte before the end. The opening's own part has been cut at every
    // byte in its own test.
    for (const size_t cut : {openingPart, openingPart + 3, openingPart + 20, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(whole.get().begin(), whole.get().begin() + std::ptrdiff_t(cut));
        OldStream in(bytes, kVersionNewest, floor);
        door read(document.get());
        EXPECT_THROW(read.read(in.stream), baseIOStream::exception);
    }
    // A swing angle that is no number is damage too.
    Bytes damaged = OldOpening().at(kVersionNewest);
    OldDoorPart part;
    // NaN has eight good bytes like any other double, so the length cannot give it away. The
    // reader has to test the value itself.
    part.angle = std::numeric_limits<double>::quiet_NaN();
    damaged.append(part.at(kVersionNewest).get());
    OldStream in(damaged.get(), kVersionNewest, floor);
    door read(document.get());
    EXPECT_THROW(read.read(in.stream), baseIOStream::exception);

    // On a file stream a damaged door is left out and the object after it
    // is read.
    std::unique_ptr<door> first = doorOfEverySetting(*document);
    first->setSwingAngle(std::numeric_limits<double>::infinity());
    std::unique_ptr<door> second = doorOfEverySetting(*document);
    memoryBufferIOStream out;
    // Both streams are put into this mode before they are used. The first door carries an infinite
    // swing angle, so it is written at full length and the damage is found only when it is read.
    out.setFileLike(true);
    first->writeObject(out);
    second->writeObject(out);
    memoryBufferIOStream back(out.bytes());
    back.setFileLike(true);
    const ReportWatch watch;
    std::unique_ptr<lobject> lost(readObject(back));
    EXPECT_EQ(lost, nullptr);
    std::unique_ptr<lobject> kept(readObject(back));
    ASSERT_NE(dynamic_cast<door*>(kept.get()), nullptr);
    expectSameDoorMembers(*second, static_cast<door&>(*kept));
}

// 28 steps are 43.75 in metric units, stored as 44, and 44 comes back as 28.16, stored as 28. The
// marks 255 and 32766 are left alone on both ways, while true widths such as 32 and 64 become 50
// and 100.
TEST(DoorVersions, UnitConversionKeepsTheDefaultDoorSentinels)
{
    UnitSystemGuard units(false);
    door made(nullptr);
    made.setThickness(28);
    made.setRailWidth(255);
    made.setBottomRail(32766);
    made.convertUnits(true);
    EXPECT_EQ(made.getThickness(), 44);
    EXPECT_EQ(made.getRailWidth(), 255);
    EXPECT_EQ(made.getBottomRail(), 32766);
    made.convertUnits(false);
    EXPECT_EQ(made.getThickness(), 28);
    EXPECT_EQ(made.getRailWidth(), 255);
    EXPECT_EQ(made.getBottomRail(), 32766);
    made.setRailWidth(32);
    made.setBottomRail(64);
    made.convertUnits(true);
    EXPECT_EQ(made.getRailWidth(), 50);
    EXPECT_EQ(made.getBottomRail(), 100);
}

// --- Door kinds, hinges and swings ---------------------------------------------------

TEST(DoorKinds, TypeFlagsAndWidthGiveTheKindAndTheLeaves)
{
    // The stored kind, the flags and the width together give the kind a door acts as.
    // getDoorKind(true) answers that kind and getDoorKind() the stored one, which the flags do not
    // change.
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        int16_t type;
        uint32_t flags;
        double width;
        int16_t kind;
        bool isDouble;
        int16_t panels;
        double panelWidth;
    };
    // 0x80 asks for a double door and 0x40 for a single one, and with both set the double wins.
    // Without them the width decides: a pocket door is double above 47 in, giving two panels of
    // 47.01 / 2 = 23.505. A bifold of 37.5 in has four panels of 37.5 / 4 = 9.375, one of 37 in
    // has two.
    const Case cases[] = {
        {"hinged, double required", 1, 0x80, 36.0, 2, true, 2, 18.0},
        {"double hinged, single required", 2, 0x40, 36.0, 1, false, 1, 36.0},
        {"double hinged, both bits", 2, 0xC0, 36.0, 2, true, 2, 18.0},
        {"pocket of 47 in", 4, 0, 47.0, 4, false, 1, 47.0},
        {"pocket of 47.01 in", 4, 0, 47.01, 4, true, 2, 23.505},
        {"pocket of 47.01 in, single required", 4, 0x40, 47.01, 4, false, 1, 47.01},
        {"bifold of 37 in", 5, 0, 37.0, 5, false, 2, 18.5},
        {"bifold of 37.5 in: four panels", 5, 0, 37.5, 5, true, 4, 9.375},
        {"sliding, quad: one leaf of the whole width", 3, 0x80, 72.0, 3, true, 1, 72.0},
        {"garage", 6, 0, 96.0, 6, false, 1, 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        door made(nullptr);
        made.setDoorKind(c.type);
        made.setDoorFlags(c.flags);
        made.setWidth(c.width);
        EXPECT_EQ(made.getDoorKind(true), c.kind);
        EXPECT_EQ(made.getDoorKind(), c.type);
        EXPECT_EQ(made.isDouble(), c.isDouble);
        const auto [panels, panelWidth] = made.getPanelCountAndWidth();
        EXPECT_EQ(panels, c.panels);
        EXPECT_DOUBLE_EQ(panelWidth, c.panelWidth);
    }
}

TEST(DoorKinds, FlippingTheSwingKeepsTheSameLeafFixed)
{
    // Leaf 0 and leaf 1 are counted from the side the door swings to, so flipping the swing must
    // also exchange the two fixed-leaf bits. The mask 0xC00 covers both, which shows that the old
    // bit is cleared and not merely joined by the new one.
    door pair(nullptr);
    pair.setDoorKind(door::kKindDoubleHinged);
    pair.setDoorFlags(door::kFlagFixedLeaf0);
    pair.flipSwingSide();
    EXPECT_EQ(pair.getSwingSide(), 1);
    EXPECT_EQ(pair.getDoorFlags() & 0xC00u, door::kFlagFixedLeaf1);
    EXPECT_EQ(pair.getLeafCode(), 2);
    pair.flipSwingSide();
    EXPECT_EQ(pair.getDoorFlags() & 0xC00u, door::kFlagFixedLeaf0);
    // Sides other than 0 and 1 are not taken.
    pair.setSwingSide(3);
    EXPECT_EQ(pair.getSwingSide(), 0);
}

TEST(DoorKinds, TheHingeSideCommandMakesDoorwaysIntoDoorsAndKeepsPocketsClearOfTheirNeighbours)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    Wall* wall = sixInchWall(*document);
    // Makes a doorway on the heap and puts it into the wall. Because the blocks delete their
    // openings themselves, they detach them from the wall first; otherwise the wall would keep a
    // pointer to a deleted door.
    const auto doorway = [&](double width, double along) {
        auto* made = new door(document.get());
        made->setDoorKind(door::kKindDoorway);
        made->setWidth(width);
        made->setPositionAlong(along);
        wall->addOpening(made, 0, false);
        return made;
    };
    {
        const ReportWatch watch(true);
        // The two doorways do not touch: 36 in round 30 reaches from 12 to 48, and 60 in round 85
        // from 55 to 115. The hinge command makes the narrow one a hinged door with hinge side 1,
        // and the wide one a pair, which keeps side 0 and is reported.
        door* narrow = doorway(36.0, 30.0);
        door::flipSides(false, {narrow});
        EXPECT_EQ(narrow->getDoorKind(), door::kKindHinged);
        EXPECT_EQ(narrow->getStoredHingeSide(), 1);
        EXPECT_EQ(watch.countCode(272028037), 0);
        door* wide = doorway(60.0, 85.0);
        door::flipSides(false, {wide});
        EXPECT_EQ(wide->getDoorKind(), door::kKindDoubleHinged);
        EXPECT_EQ(wide->getStoredHingeSide(), 0);
        EXPECT_EQ(watch.countCode(272028037), 1);
        // Flipping the swing of a door whose side is not 0 or 1 does nothing.
        door::flipSides(true, {narrow});
        EXPECT_EQ(narrow->getSwingSide(), 1);
        wall->detachOpening(narrow);
        wall->detachOpening(wide);
        delete narrow;
        delete wide;
    }
    // A pocket door 20 wide at 60, hinged at its end 1; a window toward the
    // wall's start. Its pocket toward the start needs 30 from its centre, up
    // to 2 short of the window's jamb.
    struct Case {
        double spanStart;
        int16_t hinge;
    };
    // The pocket reaches from 60 back to 60 - 30 = 30. The window's near jamb is 2 short of
    // spanStart, so at 30.0 the pocket just fits and the hinge changes to 0. At 30.01 the room is
    // a hundredth too small and the hinge stays at 1.
    for (const Case& c : {Case{30.0, 0}, Case{30.01, 1}}) {
        SCOPED_TRACE(c.spanStart);
        auto* pocket = doorway(20.0, 60.0);
        pocket->setDoorKind(door::kKindPocket);
        pocket->setHingeSide(1);
        auto* neighbour = new nwindow(document.get());
        neighbour->setWidth(10.0);
        // The window is 10 wide and is placed by its centre: taking off 2 for the gap and 5 for
        // half its width puts its near jamb at spanStart - 2.
        neighbour->setPositionAlong(c.spanStart - 2.0 - 5.0);
        wall->addOpening(neighbour, 0, false);
        pocket->changeHingeSide(1, 0);
        EXPECT_EQ(pocket->getStoredHingeSide(), c.hinge);
        wall->detachOpening(pocket);
        wall->detachOpening(neighbour);
        delete pocket;
        delete neighbour;
    }
}

// --- Door parts, styles, materials and properties ------------------------------------

TEST(DoorParts, LeafStyleThroughPropertiesAndChoices)
{
    // Built-in leaf styles go through property 38 as negative numbers, one further down than the
    // style: style 1 is answered as -2, and -11 sets style 10.
    door made(nullptr);
    made.setDoorStyle(0);
    GenProp read;
    made.getGenericPropertyValue(38, read);
    EXPECT_EQ(read.getLong(), -2) << "a style of 0 counts as 1";
    GenProp write;
    write.setLong(-11);
    made.setGenericPropertyValue(38, write);
    EXPECT_EQ(made.getDoorStyle(), 10);
    // Choice indexes: a library leaf is the last choice, and so is a style
    // that is not in the list.
    EXPECT_EQ(made.getPartChoice(1), 2);
    made.setDoorStyle(2);
    EXPECT_EQ(made.getPartChoice(1), 5);
    made.setDoorStyle(7);
    EXPECT_EQ(made.getPartChoice(1), 5);
    EXPECT_EQ(door::getPartChoiceValue(1, 0), 32766);
    EXPECT_EQ(door::getPartChoiceValue(2, 6), 5);
    EXPECT_EQ(door::getPartChoiceValue(4, 4), 0);
    EXPECT_EQ(door::getPartChoiceValue(4, -1), -1);
    // The validating setter keeps only the part's styles.
    made.setPartStyle(1, 9);
    EXPECT_EQ(made.getDoorStyle(), 1);
    made.setPartStyle(3, 5);
    EXPECT_EQ(made.getHandleStyle(1), 5);
    made.setPartStyle(5, 3);
    EXPECT_EQ(made.getHandleStyle(3), 0);
    EXPECT_FALSE(made.isPartBuiltIn(3));
    EXPECT_TRUE(made.isPartBuiltIn(5));
    // Bits and plain values.
    GenProp on;
    on.setLong(1);
    made.setGenericPropertyValue(44, on);
    EXPECT_EQ(made.getDoorFlags() & door::kFlagDouble, door::kFlagDouble);
    // Property 47 was not set by the test. It reads 1 on a door whose double flag has just been
    // set through property 44.
    made.getGenericPropertyValue(47, read);
    EXPECT_EQ(read.getLong(), 1);
}

// Position 0 is limited by the width of one leaf and position 1 by the height of the door. The
// pair of 36 in has leaves of 18 in, so 400 is held to 18 * 16 = 288, while the single door allows
// 36 * 16 = 576. The height of 80 in gives 1280. The mark 32766 passes without being limited.
TEST(DoorParts, HardwareStylesAndPositionsKeepToTheirLimits)
{
    UnitSystemGuard units(false);
    door pair(nullptr);
    pair.setDoorKind(door::kKindDoubleHinged);
    pair.setWidth(36.0);
    pair.setBottomHeight(0);
    pair.setTopHeight(80 * 16);
    pair.setHandlePosition(0, 400);
    EXPECT_EQ(pair.getHandlePos(0), 288);
    pair.setHandlePosition(1, 2000);
    EXPECT_EQ(pair.getHandlePos(1), 1280);
    pair.setHandlePosition(2, 600);
    EXPECT_EQ(pair.getHandlePos(2), 600);
    pair.setHandlePosition(3, 32766);
    EXPECT_EQ(pair.getHandlePos(3), 32766);
    door single(nullptr);
    single.setDoorKind(door::kKindHinged);
    single.setWidth(36.0);
    single.setHandlePosition(0, 700);
    EXPECT_EQ(single.getHandlePos(0), 576);
    // A stored style out of its range reads as the default door's.
    const ReportWatch watch(true);
    // The setter stores the 7 as it is and the range is tested on reading. That is why the two
    // reads after it report twice, one answering the mark for the default and the other, with
    // true, the style that results.
    single.setHandleStyle(2, 7);
    EXPECT_EQ(single.getHandleStyle(2), 32766);
    EXPECT_EQ(single.getHandleStyle(2, true), 0);
    EXPECT_EQ(watch.count("314002639"), 2);
    single.setHandleStyle(0, 6);
    EXPECT_EQ(single.getHandleStyle(0), 6);
    // A door without sizes or a default door to ask falls back on 96 and 192 steps, a rail of 6 in
    // and a bottom rail of 12 in.
    const door::LeafParameters leaf = single.getLeafParameters();
    EXPECT_EQ(leaf.railWidth, 96);
    EXPECT_EQ(leaf.bottomRail, 192);
}

// Sides 0 and 1 are doors in exterior walls and side 2 one in an interior wall. Symbols are copied
// between the first two but not to the third, even though all its parts are left to the default.
TEST(DoorParts, LibrarySymbolsComeOnlyFromADoorOnAWallOfTheSameKind)
{
    std::unique_ptr<Document> document = planDocument();
    door exteriorDefault(document.get());
    exteriorDefault.setSide(0);
    exteriorDefault.setDoorStyle(2);
    exteriorDefault.setDoorSymbol(new baseSymbol(document.get()));
    exteriorDefault.setHandleStyle(0, 5);
    exteriorDefault.setHandleSymbol(0, new baseSymbol(document.get()));
    door inside(document.get());
    inside.setSide(2);
    inside.setDoorStyle(door::kFromDefault);
    inside.setHandleStyle(0, door::kFromDefault);
    inside.copyLibrarySymbolsFrom(exteriorDefault);
    EXPECT_EQ(inside.getDoorSymbol(), nullptr);
    EXPECT_EQ(inside.getHandleSymbol(0), nullptr);
    door outside(document.get());
    outside.setSide(1);
    outside.setDoorStyle(door::kFromDefault);
    outside.setHandleStyle(0, door::kFromDefault);
    // This part has a style of its own, so it must not take a symbol from the other door, in
    // contrast to part 0, which is left to the default.
    outside.setHandleStyle(4, 1);
    outside.copyLibrarySymbolsFrom(exteriorDefault);
    ASSERT_NE(outside.getDoorSymbol(), nullptr);
    // The copied symbol is a clone and its owner is the door it was copied to. A shared pointer,
    // or an owner still naming the first door, would tie the two doors together.
    EXPECT_NE(outside.getDoorSymbol(), exteriorDefault.getDoorSymbol());
    EXPECT_EQ(outside.getDoorSymbol()->getOwner(), &outside);
    EXPECT_NE(outside.getHandleSymbol(0), nullptr);
    EXPECT_EQ(outside.getHandleSymbol(4), nullptr);
    // A copy owns clones of its symbols; parts left to the default let go
    // of theirs.
    const std::unique_ptr<door> copy(static_cast<door*>(outside.clone()));
    ASSERT_NE(copy->getDoorSymbol(), nullptr);
    EXPECT_NE(copy->getDoorSymbol(), outside.getDoorSymbol());
    EXPECT_EQ(copy->getDoorSymbol()->getOwner(), copy.get());
    // After the copy the styles still say that the parts come from the default, so this call lets
    // go of the copied leaf and handle symbols.
    copy->dropDefaultedSymbols();
    EXPECT_EQ(copy->getDoorSymbol(), nullptr);
    EXPECT_EQ(copy->getHandleSymbol(0), nullptr);
}

// The five kinds lead to members of the door and of its opening part: leaf, glass, handle and the
// two casings. Different numbers, 40 to 44, show a kind that ends in the wrong member.
TEST(DoorParts, FiveMaterialsByKindAndPartCode)
{
    std::unique_ptr<Document> document = planDocument();
    door made(document.get());
    const ReportWatch watch(true);
    for (int32_t kind = 0; kind < 5; ++kind) {
        made.setMaterialNumber(kind, static_cast<int16_t>(40 + kind));
    }
    EXPECT_EQ(made.getDoorMaterial(), 40);
    EXPECT_EQ(made.getGlassMaterial(), 41);
    EXPECT_EQ(made.getHandleMaterial(), 42);
    EXPECT_EQ(made.getCasingMaterial(0), 43);
    EXPECT_EQ(made.getCasingMaterial(1), 44);
    EXPECT_EQ(made.getMaterialNumber(nullptr, 6, false), 41) << "kind 6 names the glass too";
    // 5 is no kind to set, and a kind that is not known reads as -32768. Each leaves a report
    // under its own number and changes none of the materials.
    made.setMaterialNumber(5, 1);
    EXPECT_EQ(watch.count("314007811"), 1);
    EXPECT_EQ(made.getMaterialNumber(nullptr, 9, false), -32768);
    EXPECT_EQ(watch.count("314007810"), 1);
    EXPECT_EQ(made.numMaterialParts(), 5);
    // Unset, the plan's default door material.
    made.setMaterialNumber(0, door::kNoMaterial);
    genPlanInfo* info = document->getGenInfo();
    info->setDefaultMaterialNumber(5, 17);
    // The last argument decides what an unset material answers: with true the plan's default door
    // material, 17, and with false the mark for no material.
    EXPECT_EQ(made.getMaterialNumber(info, 0, true), 17);
    EXPECT_EQ(made.getMaterialNumber(info, 0, false), -32768);
    EXPECT_EQ(door::materialKindOfPartCode('*'), 0);
    EXPECT_EQ(door::materialKindOfPartCode('o'), 1);
    EXPECT_EQ(door::materialKindOfPartCode('2'), 2);
    EXPECT_EQ(door::materialKindOfPartCode('U'), 4);
    EXPECT_EQ(door::materialKindOfPartCode('k'), -32768);
}

TEST(DoorParts, TypeStyleAndHardwareNamesComeFromTheMaterialsDataFile)
{
    // The lengths of these lists match the choices in the leaf and hardware tests: six leaf styles
    // make 5 the last choice. The name checks need the program's materials data file to be found
    // when the test runs.
    EXPECT_EQ(door::getTypeNames().size(), 6u);
    EXPECT_EQ(door::getStyleNames().size(), 6u);
    EXPECT_EQ(door::getHandleStyleNames(0).size(), 6u);
    EXPECT_EQ(door::getHandleStyleNames(1).size(), 3u);
    EXPECT_EQ(door::getHandleStyleNames(2).size(), 3u);
    EXPECT_EQ(door::getSideNames().size(), 7u);
    // The shipped data file names them all.
    EXPECT_FALSE(door::getTypeNames()[1].empty());
    EXPECT_FALSE(door::getStyleNames()[5].empty());
    EXPECT_FALSE(door::getHandleStyleNames(2)[2].empty());
    EXPECT_FALSE(door::getSideNames()[6].empty());
}

// The command turns one direction in the plan into two members: the side of the wall it points to
// and an angle from 0 to 180 degrees. -60 degrees points to the right of the wall and gives side 1
// with 60 degrees.
TEST(DoorKinds, TheSwingFollowsADirectionToTheSideOfTheWallItPointsTo)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    Wall* wall = sixInchWall(*document);
    door made(document.get());
    made.setDoorKind(door::kKindHinged);
    made.setWidth(36.0);
    made.setPositionAlong(60.0);
    made.setWall(wall);
    // The wall runs along +x: a direction to its left is swing side 0.
    made.setSwingFromDirection(90.0);
    EXPECT_EQ(made.getSwingSide(), 0);
    EXPECT_DOUBLE_EQ(made.getSwingAngle(), 90.0);
    made.setSwingFromDirection(-60.0);
    EXPECT_EQ(made.getSwingSide(), 1);
    EXPECT_DOUBLE_EQ(made.getSwingAngle(), 60.0);
    // Exactly along the wall: the side stays, the angle is 0 or 180.
    made.setSwingFromDirection(180.0);
    EXPECT_EQ(made.getSwingSide(), 1);
    EXPECT_DOUBLE_EQ(made.getSwingAngle(), 180.0);
    // 360 degrees is the same direction as 0, so the angle is 0 and not 360. It lies along the
    // wall and points to neither side, which is why the swing side stays 1.
    made.setSwingFromDirection(360.0);
    EXPECT_EQ(made.getSwingSide(), 1);
    EXPECT_DOUBLE_EQ(made.getSwingAngle(), 0.0);
    // Hinged at the wall's end the angles count from the other way.
    made.setHingeSide(1);
    made.setSwingFromDirection(90.0);
    EXPECT_EQ(made.getSwingSide(), 0);
    EXPECT_DOUBLE_EQ(made.getSwingAngle(), 90.0);
    EXPECT_NEAR(made.getSwingDirection().dy, 1.0, 1e-12);

    // An old record's angle code opens a door in a wall the same way: a code
    // pointing to each side of the wall, off its line.
    std::vector<int16_t> codes;
    // Looks for one angle code on each side of the wall instead of fixing two numbers here. The
    // margins of 10 degrees keep the codes clear of the wall's line, where the side would not be
    // defined.
    for (const bool left : {true, false}) {
        bool found = false;
        for (int16_t c = -43; c < 44 && !found; ++c) {
            const double d = angleCodeDegrees(c);
            if (left ? (d > 10.0 && d < 170.0) : (d > 190.0 && d < 350.0)) {
                codes.push_back(c);
                found = true;
            }
        }
    }
    ASSERT_EQ(codes.size(), 2u);
    for (const int16_t code : codes) {
        SCOPED_TRACE(code);
        OldDoorPart part;
        part.angleCode = code;
        door read(document.get());
        // The door is put into the wall before it is read, as the code is taken relative to the
        // wall. Without a wall the same version gives 45 degrees, as another test expects.
        read.setWall(wall);
        readDoorRecord(read, OldOpening(), part, 1340, document->getFloorPlan(1));
        double degrees = angleCodeDegrees(code);
        // Brings the angle into the range from -180 to 180: 300 degrees becomes -60. Its size is
        // then the swing angle and its sign the side, 0 to the left of the wall and 1 to the
        // right.
        degrees = degrees > 180.0 ? degrees - 360.0 : degrees;
        EXPECT_NEAR(read.getSwingAngle(), std::fabs(degrees), 1e-9);
        EXPECT_EQ(read.getSwingSide(), degrees > 0.0 ? 0 : 1);
    }
}

namespace {

// A record file of the records (type and payload each) of the version,
// opened for the document with its first record read: the object of that
// record has been read, and the records after it follow.
bool openAfterItsRecord(pictIO& file, const char* folder,
                        const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records, int32_t v,
                        Document& document)
{
    // A record is a 16-bit length, a 16-bit type and the payload, low byte first. The length
    // counts its own four header bytes, so a payload can have at most 65531 bytes before the
    // length overflows.
    std::string bytes;
    for (const auto& [type, payload] : records) {
        const auto length = static_cast<uint16_t>(payload.size() + 4);
        bytes += static_cast<char>(length & 0xFF);
        bytes += static_cast<char>(length >> 8);
        bytes += static_cast<char>(type & 0xFF);
        bytes += static_cast<char>((type >> 8) & 0xFF);
        bytes.append(payload.begin(), payload.end());
    }
    const auto path = testing_support::makeTempFolder(folder) / "old.pl3";
    testing_support::writeFile(path, bytes);
    if (file.open(path.string(), 0) < 0) {
        return false;
    }
    // The version and documents are set after opening and before the first record is read. The
    // last line reads that first record, so the file is where it would be after the owning object
    // had been read.
    file.setVersion(v);
    file.setDocument(&document);
    file.setManagedDocument(&document);
    int16_t length = 0;
    return file.readRecord(length, false) != nullptr;
}

} // namespace

TEST(DoorVersions, OldSymbolRecordsAfterTheDoorBecomeItsSymbolsAndALeafOfAnotherKindIsDropped)
{
    // In version 800 the door's record announces two symbols, and convertAfterRead takes the
    // records after it in that order, leaf first, then handle. The leaf's is refused for its kind
    // and reported, and the style goes back to the default. It still uses up its record, or the
    // handle would get the wrong one.
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    constexpr int32_t v = 800;
    OldDoorPart part;
    part.style = 2;
    part.oldDoorSymbol = 1;
    part.oldHardwareSymbol = 1;
    door read(document.get());
    readDoorRecord(read, OldOpening(), part, v, document->getFloorPlan(1));
    ASSERT_TRUE(read.announcedDoorSymbol());
    ASSERT_TRUE(read.announcedHandleSymbol(0));
    // The records after the door's: a symbol of no library kind for the
    // leaf, one for the interior handle (an empty symbol record each).
    const std::vector<uint8_t> symbol =
        emptyPartAt(v, [&document](baseIOStream& s) { baseSymbol(document.get()).read(s); });
    pictIO file;
    ASSERT_TRUE(openAfterItsRecord(file, "door-symbols", {{9, {0}}, {114, symbol}, {114, symbol}}, v, *document));
    const ReportWatch watch(true);
    read.convertAfterRead(file);
    EXPECT_EQ(read.getDoorSymbol(), nullptr);
    EXPECT_EQ(read.getDoorStyle(), 32766);
    EXPECT_EQ(watch.count("314007817"), 1);
    ASSERT_NE(read.getHandleSymbol(0), nullptr);
    EXPECT_EQ(read.getHandleSymbol(0)->getOwner(), &read);
    // The announcement is cleared even though the symbol was refused, so a later conversion does
    // not look for it again.
    EXPECT_FALSE(read.announcedDoorSymbol());
    EXPECT_FALSE(file.hasFailed());
}

TEST(WindowVersions, OldSymbolRecordsAfterTheWindowBecomeItsSymbolsAndAMissingOneIsTold)
{
    // Two symbols are announced but one symbol record follows. The first announced slot gets it,
    // the second is told as missing, and the foreign record that stands in its place must be left
    // for whoever reads next.
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    constexpr int32_t v = 800;
    OldOpening part;
    part.placed = 1;
    OldWindowRows rows;
    // The exterior surround's symbol and the sill's; only the first record
    // after the window is a symbol's.
    rows.oldSymbolRefs = {0, 7, 0, 0, 3};
    std::unique_ptr<nwindow> read = windowReadAt(*document, part, rows, v);
    const std::vector<uint8_t> symbol =
        emptyPartAt(v, [&document](baseIOStream& s) { baseSymbol(document.get()).read(s); });
    constexpr int16_t kNextObjectRecord = 24;
    pictIO file;
    ASSERT_TRUE(openAfterItsRecord(file, "window-symbols", {{10, {0}}, {114, symbol}, {kNextObjectRecord, {1, 2}}},
                                   v, *document));
    int16_t length = 0;
    const ReportWatch watch(true);
    read->convertAfterRead(file);
    EXPECT_NE(read->getWindowSymbol(1), nullptr) << "the symbol record after the window";
    EXPECT_EQ(read->getWindowSymbol(4), nullptr) << "no symbol record was there for it";
    EXPECT_EQ(watch.count("314002837"), 1);
    const uint8_t* next = file.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    // Bytes 0 and 1 of a record are its length and bytes 2 and 3 its type, low byte first. The
    // type being 24 proves that the conversion did not swallow the record.
    EXPECT_EQ(static_cast<int16_t>(next[2] | (next[3] << 8)), kNextObjectRecord) << "the record was left for the next reader";
    // Read once: a second conversion reads no more records.
    file.unreadRecord();
    read->convertAfterRead(file);
    EXPECT_EQ(watch.count("314002837"), 1);
}

// Units of record files before 900 keep their members in the records after
// their own; the doors among them of files up to 442 take the unit's door
// material, later ones keep their own.
TEST(MulledUnitVersions, TheMembersOfAnOldUnitFollowInRecordsOfTheirOwn)
{
    // Runs the same unit at a version on each side of 442. The unit's record says how many members
    // follow, and reading it must collect that many records and set itself as their parent.
    UnitSystemGuard units(false);
    constexpr int16_t kUnitMaterial = 77;
    for (const int16_t v : {int16_t(400), int16_t(850)}) {
        SCOPED_TRACE(v);
        std::unique_ptr<Document> document = planDocument();
        plan* floor = document->getFloorPlan(1);
        std::vector<uint8_t> unit = old_wall_record::openingRecord<mullOpening>(30.0, 60.0, v);
        const size_t windowPart =
            old_wall_record::zeroRecord(v, [](baseIOStream& stream) { nwindow(nullptr).read(stream); }).size();
        // The member count follows the window part and the layout word.
        ASSERT_LT(windowPart + 8, unit.size());
        // The count stands after the window's part, the 2 bytes of the layout word and 4 more
        // bytes. Its low byte is enough for a count of 2. The assertion before it makes sure that
        // the record is long enough.
        unit[windowPart + 2 + 4] = 2;
        // The unit's door material, found by reading the record as the unit does.
        bool marked = false;
        // Tries each byte after the count in turn: it sets the material's number there, reads the
        // record, and asks the unit for its door material. A byte that upsets the layout makes the
        // read throw and is passed over. The first one that gives the number back is the
        // material's place.
        for (size_t at = windowPart + 8; at + 2 <= unit.size() && !marked; ++at) {
            std::vector<uint8_t> tried = unit;
            tried[at] = kUnitMaterial;
            mullOpening probe(document.get());
            memoryBufferIOStream stream(tried);
            stream.setVersion(v);
            stream.setDocument(document.get());
            stream.setCurrentPlan(floor);
            try {
                probe.read(stream);
            } catch (const baseIOStream::exception&) {
                continue;
            }
            if (probe.getDoorMaterial() == kUnitMaterial) {
                unit = tried;
                marked = true;
            }
        }
        ASSERT_TRUE(marked);
        const std::vector<uint8_t> doorRecord = old_wall_record::openingRecord<door>(10.0, 30.0, v);
        const std::vector<uint8_t> windowRecord = old_wall_record::openingRecord<nwindow>(40.0, 30.0, v);
        pictIO file;
        ASSERT_TRUE(openAfterItsRecord(file, "unit-members", {{55, unit}, {9, doorRecord}, {10, windowRecord}}, v,
                                       *document));
        // The members are read as part of the unit's read and need the plan from the file, so it
        // is set beforehand and taken away again afterwards.
        file.setPlan(floor);
        mullOpening read(document.get());
        const ReportWatch watch(true);
        EXPECT_TRUE(file.readObject(read));
        file.setPlan(nullptr);
        const std::vector<opening*> parts = read.getParts();
        ASSERT_EQ(parts.size(), 2u) << "the door and the window after the unit";
        const auto* hinged = dynamic_cast<const door*>(parts[0]);
        ASSERT_NE(hinged, nullptr);
        EXPECT_NE(dynamic_cast<const nwindow*>(parts[1]), nullptr);
        // Holds both ways: at 400 the door must have the unit's material and at 850 it must not.
        EXPECT_EQ(hinged->getDoorMaterial() == kUnitMaterial, v <= 442) << hinged->getDoorMaterial();
        for (const opening* part : parts) {
            EXPECT_EQ(part->getParentO(), &read);
        }
        // Members without the member mark are told and marked.
        EXPECT_EQ(watch.count("314007902"), 2);
    }
}

// --- Wall hatches -------------------------------------------------------------------------

TEST(HatchRecord, EveryLayoutGivesTheFillAndACutRecordThrows)
{
    // Three ages of the same record: a whole fill style today, a colour and a fill type before
    // that, and at first a colour number. In each the pattern, the colour and the length read are
    // checked.
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    // Today: the whole fill style after the opening part.
    {
        whatch written(document.get());
        written.setPositionAlong(40.0);
        written.setWidth(20.0);
        fillStyle fill;
        fill.setPattern(6);
        fill.setSpacing(12);
        fill.setAngle(450);
        fill.setColor(byLayerColor(rgbColor(10, 200, 30), false));
        fill.setFlags(fillStyle::kBackgroundColor);
        written.setFill(fill);
        memoryBufferIOStream out;
        // Uses write and not writeObject, so the bytes have no object tag in front and can be read
        // directly into a hatch that already exists.
        written.write(out);
        const std::vector<uint8_t> bytes = out.bytes();
        OldStream in(bytes, kVersionNewest, floor);
        whatch read(document.get());
        read.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_TRUE(read.getFill() == fill);
        EXPECT_DOUBLE_EQ(read.getWidth(), 20.0);
        // Cuts at every seventh byte, which still reaches both the opening's part and the fill
        // style in fewer reads.
        for (size_t cut = 0; cut < bytes.size(); cut += 7) {
            OldStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)), kVersionNewest,
                           floor);
            whatch cutShort(document.get());
            EXPECT_THROW(cutShort.read(part.stream), baseIOStream::exception) << "cut at " << cut;
        }
    }
    // Before the fill style: a colour, the fill type in the option byte.
    {
        OldOpening old;
        old.options = 4;
        Bytes bytes = old.at(500);
        // The colour: its flag byte (not by layer), then its channels as
        // wide as that version stores them.
        const size_t colourSize = emptyPartAt(500, [](baseIOStream& s) { byLayerColor().read(s); }).size();
        bytes.u8(0).u8(20).u8(40).u8(60);
        // Brings the colour to the size measured for this version. If its channels or trailing
        // fields take more than the four bytes written, zeros fill the rest.
        bytes.data.resize(old.at(500).size() + colourSize, 0);
        OldStream in(bytes.get(), 500, floor);
        whatch read(document.get());
        read.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_EQ(read.getFill().getPattern(), 4);
        EXPECT_EQ(read.getFill().getStoredColor().colour, rgbColor(20, 40, 60));
    }
    // Oldest: a colour number where the casing material stands.
    {
        OldOpening old;
        old.options = 3;
        const Bytes bytes = old.at(250);
        // The option byte 3 becomes the pattern. The colour number 5 comes from the byte the
        // opening builder writes as the first casing material.
        OldStream in(bytes.get(), 250, floor);
        whatch read(document.get());
        read.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_EQ(read.getFill().getPattern(), 3);
        byLayerColor expected;
        expected.setFromColorIndex(5, false);
        EXPECT_TRUE(read.getFill().getStoredColor() == expected);
        // Makes sure that the colour expected is not simply that of a new fill, which a reader
        // that skipped the number would also leave.
        EXPECT_FALSE(read.getFill().getStoredColor() == byLayerColor());
    }
}

// --- Piers and platform openings ------------------------------------------------------

TEST(PierRecord, EveryLayoutReadsTheKindAndAPlatformOpeningTakesItsOldFlagBits)
{
    // Piers and platform openings add little to the opening's part, so the test is about where
    // that little begins: right behind the opening, with or without a spare byte.
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = planDocument();
    plan* floor = document->getFloorPlan(1);
    // A pier: its kind, and before version 300 one spare byte after it.
    for (const int32_t version : {250, 500, 1442, kVersionNewest}) {
        SCOPED_TRACE(version);
        Bytes bytes = OldOpening().at(version);
        bytes.u8(2);
        if (version < kVersionPierKindUnpadded) {
            // The spare byte is not zero, so that a reader taking it for the kind would answer
            // something other than 2.
            bytes.u8(0xEE);
        }
        OldStream in(bytes.get(), version, floor);
        pierO pier(document.get());
        pier.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_EQ(pier.getPierKind(), 2);
        EXPECT_DOUBLE_EQ(pier.getWidth(), 36.0);
        // Cut anywhere, the record throws the stream error.
        for (size_t cut = 0; cut < bytes.size(); cut += 5) {
            OldStream part(std::vector<uint8_t>(bytes.data.begin(), bytes.data.begin() + std::ptrdiff_t(cut)),
                           version, floor);
            pierO cutShort(document.get());
            EXPECT_THROW(cutShort.read(part.stream), baseIOStream::exception) << "cut at " << cut;
        }
    }
    // A platform opening of version 1442 keeps its five flags in bits 0 to
    // 4 of the flag word: bits 0 and 3 give the first flag and no hole on
    // side 0, and leave the word.
    {
        OldOpening old;
        // 0x9 is bits 0 and 3. The added 0x100 is an ordinary state flag above the five, and must
        // stay in the word when the low bits are moved out of it.
        old.flags = 0x9 | 0x100;
        const Bytes bytes = old.at(1442);
        OldStream in(bytes.get(), 1442, floor);
        platOpen gap(document.get());
        gap.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_EQ(gap.getFlagByte(0), 1);
        EXPECT_EQ(gap.getFlagByte(platOpen::kFlagSkipSide0), 1);
        EXPECT_EQ(gap.getFlagByte(1), 0);
        EXPECT_EQ(gap.getFlagByte(platOpen::kFlagSkipSide1), 0);
        // The old bits have to leave the state flags once they have become bytes, since the same
        // bits of the word are no longer the platform opening's.
        EXPECT_EQ(gap.getStateFlags() & 0x1F, 0u);
        EXPECT_NE(gap.getStateFlags() & 0x100, 0u);
    }
    // From 1443 on the five flags are bytes after the opening part.
    {
        Bytes bytes = OldOpening().at(1443);
        // The bytes are in the order of the flag numbers 0 to 4. The pattern 0, 1, 1, 0, 1 is not
        // the same read backwards, so a reversed order would be noticed.
        bytes.u8(0).u8(1).u8(1).u8(0).u8(1);
        OldStream in(bytes.get(), 1443, floor);
        platOpen gap(document.get());
        gap.read(in.stream);
        EXPECT_EQ(in.stream.tell(), bytes.size());
        EXPECT_EQ(gap.getFlagByte(0), 0);
        EXPECT_EQ(gap.getFlagByte(1), 1);
        EXPECT_EQ(gap.getFlagByte(platOpen::kFlagSkipSide1), 1);
        EXPECT_EQ(gap.getFlagByte(platOpen::kFlagSkipSide0), 0);
        EXPECT_EQ(gap.getFlagByte(platOpen::kFlagExtra), 1);
    }
}
