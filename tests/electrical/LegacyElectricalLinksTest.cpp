// Links of old files turned into wires: the arc over a chord, the curve a
// link keeps between two items, the wire built along it, and the conversion
// of a floor's rings of links after a file before 1320 is read.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ElectricalFloor.h"
#include "document/FileVersions.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "foundation/Units.h"

using testing_support::ElectricalFloor;

namespace {

// A free item at the point, in the floor's list and its document.
Electrical* linkItemAt(ElectricalFloor& f, const Location2& at)
{
    auto* item = new Electrical(&f.document);
    item->setDocument(f.document);
    item->setStoredPosition(at);
    item->setContainer(nullptr, f.floor);
    return item;
}

std::vector<ElectricalConnection*> wiresOf(ElectricalFloor& f)
{
    std::vector<ElectricalConnection*> wires;
    auto& objects = f.floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* wire = dynamic_cast<ElectricalConnection*>(objects.getAt(i))) {
            wires.push_back(wire);
        }
    }
    return wires;
}

TEST(LegacyElectricalLinks, AnArcOverAChordBulgesToItsRight)
{
    const UnitSystemGuard imperial(false);
    // Sagitta 24 over 120 units: radius 87, centre 63 to the chord's left.
    const ArcOverChord arc = arcThroughChord(24.0, Location2(0, 0), Vector2(1.0, 0.0, 1.0), 120.0);
    EXPECT_FALSE(arc.straight);
    EXPECT_NEAR(arc.radius, 87.0, 1e-9);
    EXPECT_NEAR(arc.centre.x, 60.0, 1e-9);
    EXPECT_NEAR(arc.centre.y, 63.0, 1e-9);
    // Negative: the other side, same radius.
    const ArcOverChord left = arcThroughChord(-24.0, Location2(0, 0), Vector2(1.0, 0.0, 1.0), 120.0);
    EXPECT_NEAR(left.radius, 87.0, 1e-9);
    EXPECT_NEAR(left.centre.y, -63.0, 1e-9);
    // Below a tenth, straight: the centre is the chord's middle.
    const ArcOverChord flat = arcThroughChord(0.09, Location2(0, 0), Vector2(1.0, 0.0, 1.0), 120.0);
    EXPECT_TRUE(flat.straight);
    EXPECT_NEAR(flat.centre.x, 60.0, 1e-9);
    EXPECT_NEAR(flat.centre.y, 0.0, 1e-9);
}

TEST(LegacyElectricalLinks, TheDefaultCurveIsOneArcAndBecomesATwoEdgeWire)
{
    const UnitSystemGuard imperial(false);
    ElectricalFloor f;
    Electrical* a = linkItemAt(f, Location2(0, 200));
    Electrical* b = linkItemAt(f, Location2(120, 200));
    a->setArc(0.5f, 24.0f, 0.0f);
    a->setLinkNext(b);
    ASSERT_EQ(a->getLinkedItem(), b);
    const Electrical::LegacyCurve curve = a->getLegacyCurve();
    // M: the chord's middle moved 24 to its right.
    EXPECT_NEAR(curve.middle.x, 60.0, 1e-9);
    EXPECT_NEAR(curve.middle.y, 176.0, 1e-9);
    // Both halves lie on the one circle.
    EXPECT_NEAR(curve.centre[0].x, curve.centre[1].x, 1e-6);
    EXPECT_NEAR(curve.centre[0].y, curve.centre[1].y, 1e-6);
    EXPECT_NEAR(curve.radius[0], 87.0, 1e-6);

    ElectricalConnection* wire = a->convertLegacyLink(*f.floor, *b);
    ASSERT_NE(wire, nullptr);
    ASSERT_EQ(wire->numEdges(), 2);
    EXPECT_EQ(wire->getLine(0).getStart(), Location2(0, 200));
    EXPECT_NEAR(wire->getLine(0).getEndPoint(ENDV).y, 176.0, 1e-9);
    EXPECT_EQ(wire->getLine(1).getEndPoint(ENDV), Location2(120, 200));
    EXPECT_EQ(wire->getStartItem(), a);
    EXPECT_EQ(wire->getEndItem(), b);
    // The wire now leads from a to b.
    a->setLinkNext(nullptr);
    EXPECT_EQ(a->getLinkedItem(), b);
    // A link to itself makes nothing.
    EXPECT_EQ(a->convertLegacyLink(*f.floor, *a), nullptr);
}

TEST(LegacyElectricalLinks, ALinkWithoutBulgeOrShiftIsAStraightWire)
{
    const UnitSystemGuard imperial(false);
    ElectricalFloor f;
    Electrical* a = linkItemAt(f, Location2(0, 200));
    Electrical* b = linkItemAt(f, Location2(120, 200));
    a->setArc(0.5f, 0.0f, 0.0f);
    a->setLinkNext(b);
    ElectricalConnection* wire = a->convertLegacyLink(*f.floor, *b);
    ASSERT_NE(wire, nullptr);
    ASSERT_GE(wire->numEdges(), 2);
    for (int32_t i = 0; i < wire->numEdges(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(wire->getLine(i).getStart().y, 200.0, 1e-9);
        EXPECT_NEAR(wire->getLine(i).getEndPoint(ENDV).y, 200.0, 1e-9);
    }
    // A shift bends the first half away from the line.
    a->setArc(0.5f, 0.0f, 6.0f);
    const Electrical::LegacyCurve bent = a->getLegacyCurve();
    EXPECT_FALSE(bent.straight[0]);
    EXPECT_NEAR(bent.sagitta[0], 6.0, 1e-9);
}

TEST(LegacyElectricalLinks, AnOldFilesRingsBecomeWiresOnceAndTheLinksGo)
{
    const UnitSystemGuard imperial(false);
    for (const int32_t version : {kVersionElectricalCurrent - 1, kVersionElectricalCurrent}) {
        SCOPED_TRACE(version);
        ElectricalFloor f;
        // The rings A -> B -> A and C -> C, still to be converted.
        Electrical* a = linkItemAt(f, Location2(0, 200));
        Electrical* b = linkItemAt(f, Location2(120, 200));
        Electrical* c = linkItemAt(f, Location2(240, 200));
        a->setLinkNext(b);
        b->setLinkNext(a);
        c->setLinkNext(c);
        for (Electrical* item : {a, b, c}) {
            item->setArc(0.5f, 24.0f, 0.0f);
            item->setLinkConverted(false);
        }
        Electrical::convertLegacyElectricalLinks(f.document, version);
        const std::vector<ElectricalConnection*> wires = wiresOf(f);
        if (version >= kVersionElectricalCurrent) {
            EXPECT_TRUE(wires.empty()) << "today's files keep their links as wires already";
            EXPECT_EQ(a->getLinkedItem(), b);
            continue;
        }
        ASSERT_EQ(wires.size(), 1u) << "one wire for the ring of two, none for the item alone";
        EXPECT_EQ(wires.front()->getStartItem(), a);
        EXPECT_EQ(wires.front()->getEndItem(), b);
        for (Electrical* item : {a, b, c}) {
            EXPECT_TRUE(item->getLinkNext().getTargetID().isNone());
            EXPECT_FALSE(item->isChainStart());
        }
    }
}

} // namespace
