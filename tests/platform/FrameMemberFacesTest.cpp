// The 3D faces of framing members: the prism of a plain member with its
// plumb ends, flanges and webs of I-shaped members, the face categories,
// blocks owned by their row, and the members that make no faces.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// A member along x from 0 to length, its top at the two end heights.
std::unique_ptr<frameBox> memberAlongX(double length, double width, double depth, double startTop, double endTop,
                                       int16_t type = frameBox::kLumber)
{
    auto member = std::make_unique<frameBox>();
    member->setAxis(pvector(Location2(0.0, 0.0), Location2(length, 0.0)));
    member->setWidth(width);
    member->setDepth(depth);
    member->setEndHeights(startTop, endTop);
    member->setMemberType(type);
    return member;
}

struct Extent {
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    double minZ = std::numeric_limits<double>::max();
    double maxZ = -std::numeric_limits<double>::max();
};

Extent extentOf(const Face& face)
{
    Extent e;
    for (const Location3& p : face.getVertices()) {
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
        e.minZ = std::min(e.minZ, p.z);
        e.maxZ = std::max(e.maxZ, p.z);
    }
    return e;
}

std::vector<const Face*> facesOf(plan3D& model)
{
    std::vector<const Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// A level row across two members, 50 and 100 along it.
frameBlocking rowOfTwoBlocks()
{
    frameBlocking row;
    row.setAxis(pvector(Location2(0.0, 0.0), Location2(150.0, 0.0)));
    row.setWidth(1.5);
    row.setDepth(7.25);
    row.setEndHeights(96.0, 96.0);
    row.setEntries({blockEntry(50.0, 1.5), blockEntry(100.0, 1.5)});
    return row;
}

} // namespace

TEST(FrameMemberFaces, APlainMemberIsAPrismFromItsTopDownThroughItsDepthAndADegenerateOneMakesNone)
{
    UnitSystemGuard units(false);
    struct Case {
        double length;
        double depth;
        int32_t faces;
    };
    for (const Case c : {Case{120.0, 9.25, 6}, Case{0.09, 9.25, 0}, Case{120.0, 0.0, 0}, Case{0.1, 9.25, 6}}) {
        std::unique_ptr<frameBox> member = memberAlongX(c.length, 1.5, c.depth, 96.0, 96.0);
        plan3D model(nullptr, nullptr);
        EXPECT_EQ(member->buildFaces(model), c.faces) << c.length << " " << c.depth;
        ASSERT_EQ(static_cast<int32_t>(facesOf(model).size()), c.faces);
        for (const Face* face : facesOf(model)) {
            EXPECT_EQ(face->mKind, 94) << "a member of no particular kind";
            EXPECT_EQ(face->getOwner(), member.get());
            const Extent e = extentOf(*face);
            EXPECT_GE(e.minZ, 96.0 - 9.25 - 1e-9);
            EXPECT_LE(e.maxZ, 96.0 + 1e-9);
            EXPECT_GE(e.minY, -0.75 - 1e-9);
            EXPECT_LE(e.maxY, 0.75 + 1e-9);
        }
    }
}

TEST(FrameMemberFaces, ASlopedMembersEndsAreCutPlumbThroughTheDepthSquareToTheSlope)
{
    UnitSystemGuard units(false);
    // 12 in of rise over 120 in.
    std::unique_ptr<frameBox> member = memberAlongX(120.0, 1.5, 9.25, 96.0, 108.0);
    const Location3 down = member->getEndDepthVector(0);
    EXPECT_DOUBLE_EQ(down.x, 0.0);
    EXPECT_DOUBLE_EQ(down.z, -9.25 * std::sqrt(1.01));
    std::array<Location3, frameBox::kMaxTopOutline> top{};
    ASSERT_EQ(member->getTopOutline(top), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(top[size_t(i)].z, 96.0 + top[size_t(i)].x / 10.0, 1e-9) << "the top follows the slope";
    }
    plan3D model(nullptr, nullptr);
    ASSERT_EQ(member->buildFaces(model), 6);
    double lowest = std::numeric_limits<double>::max();
    for (const Face* face : facesOf(model)) {
        lowest = std::min(lowest, extentOf(*face).minZ);
    }
    EXPECT_NEAR(lowest, 96.0 - 9.25 * std::sqrt(1.01), 1e-9);
}

TEST(FrameMemberFaces, IJoistsAndSteelIMembersAreTwoFlangesAndAWeb)
{
    UnitSystemGuard units(false);
    struct Case {
        int16_t type;
        double flange;
        double web;
    };
    for (const Case c : {Case{1, 1.5, 0.375}, Case{5, 0.25, 0.25}}) {
        std::unique_ptr<frameBox> member = memberAlongX(120.0, 2.5, 11.875, 96.0, 96.0, c.type);
        plan3D model(nullptr, nullptr);
        ASSERT_EQ(member->buildFaces(model), 18) << c.type;
        // The three prisms, as the faces of each come: flange, web, flange.
        const std::vector<const Face*> faces = facesOf(model);
        auto span = [&](size_t first) {
            Extent all;
            for (size_t i = first; i < first + 6; ++i) {
                const Extent e = extentOf(*faces[i]);
                all.minY = std::min(all.minY, e.minY);
                all.maxY = std::max(all.maxY, e.maxY);
                all.minZ = std::min(all.minZ, e.minZ);
                all.maxZ = std::max(all.maxZ, e.maxZ);
            }
            return all;
        };
        const Extent topFlange = span(0);
        const Extent web = span(6);
        const Extent bottomFlange = span(12);
        EXPECT_NEAR(topFlange.maxZ - topFlange.minZ, c.flange, 1e-9) << c.type;
        EXPECT_NEAR(topFlange.maxY - topFlange.minY, 2.5, 1e-9);
        EXPECT_NEAR(web.maxY - web.minY, c.web, 1e-9) << c.type;
        EXPECT_NEAR(web.maxZ - web.minZ, 11.875 - 2.0 * c.flange, 1e-9);
        EXPECT_NEAR(bottomFlange.minZ, 96.0 - 11.875, 1e-9);
        EXPECT_NEAR(bottomFlange.maxZ - bottomFlange.minZ, c.flange, 1e-9);
        EXPECT_DOUBLE_EQ(member->getWidth(), 2.5) << "the member keeps its width";
    }
}

TEST(FrameMemberFaces, EachKindOfMemberFilesItsFacesUnderItsCategory)
{
    using Kind = frameBox::Kind;
    struct Case {
        std::vector<Kind> kinds;
        int32_t category;
    };
    const std::vector<Case> cases = {
        {{Kind::isWallFraming, Kind::isFloor}, 98},
        {{Kind::isTruss, Kind::isFloor}, 112},
        {{Kind::isFloor, Kind::isDeck}, 109},
        {{Kind::isFloor}, 95},
        {{Kind::isCeiling, Kind::isRafter}, 96},
        {{Kind::isRafter}, 97},
        {{Kind::isPost}, 94},
    };
    for (const Case& c : cases) {
        frameBox member;
        for (const Kind kind : c.kinds) {
            member.setKind(kind, true);
        }
        EXPECT_EQ(member.getFaceCategory(), c.category);
    }
    EXPECT_EQ(frameBox().getMeshAngle(), 0.1308996938995747);
}

TEST(FrameMemberFaces, ABlockingRowBuildsEachBlockAndOwnsTheirFacesAndAMemberOfACadPlanBuildsNone)
{
    UnitSystemGuard units(false);
    frameBlocking row = rowOfTwoBlocks();
    const size_t blocks = row.makeBlocks(true).size();
    ASSERT_GE(blocks, 2u);
    plan3D model(nullptr, nullptr);
    row.build3DFaces(model);
    const std::vector<const Face*> faces = facesOf(model);
    EXPECT_EQ(faces.size(), 6 * blocks);
    for (const Face* face : faces) {
        EXPECT_EQ(face->getOwner(), &row);
    }

    Document document;
    cadPlan sheet(&document);
    picture drawing(&sheet);
    std::unique_ptr<frameBox> drawn = memberAlongX(120.0, 1.5, 9.25, 96.0, 96.0);
    frameBox* member = drawn.release();
    drawing.addObject(member, 0, 1);
    plan3D other(nullptr, nullptr);
    EXPECT_EQ(member->buildFaces(other), 0);
    EXPECT_TRUE(other.getFaces().empty());
}

TEST(FrameMemberFaces, CrossBridgingIsTwoDiagonalStripsPerBlockOwnedByTheRow)
{
    UnitSystemGuard units(false);
    frameBlocking row = rowOfTwoBlocks();
    row.setKind(frameBox::Kind::crossBridging, true);
    const std::vector<std::unique_ptr<frameBox>> blocks = row.makeBlocks(true);
    ASSERT_GE(blocks.size(), 2u);
    plan3D model(nullptr, nullptr);
    row.build3DFaces(model);
    const std::vector<const Face*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 2 * blocks.size());
    for (const Face* face : faces) {
        EXPECT_EQ(face->getOwner(), &row);
        EXPECT_EQ(face->mKind, 93u);
        ASSERT_EQ(face->getVertices().size(), 4u);
    }
    // The first block: the left strip falls from the top at its start to
    // the bottom at its end, the right strip rises the other way.
    const frameBox& first = *blocks.front();
    const Location2 p0 = first.getAxis().getStart();
    const Location2 p1 = first.getAxis().getEndPoint(ENDV);
    const std::vector<Location3> left = {Location3(p0.x, p0.y + 1.5, 96.0), Location3(p0, 96.0),
                                         Location3(p1, 96.0 - 7.25), Location3(p1.x, p1.y + 1.5, 96.0 - 7.25)};
    const std::vector<Location3> right = {Location3(p0.x, p0.y - 1.5, 96.0 - 7.25), Location3(p0, 96.0 - 7.25),
                                          Location3(p1, 96.0), Location3(p1.x, p1.y - 1.5, 96.0)};
    for (const auto& [face, expected] : {std::pair{faces[0], left}, std::pair{faces[1], right}}) {
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(face->getVertices()[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(face->getVertices()[i].y, expected[i].y, 1e-9) << i;
            EXPECT_NEAR(face->getVertices()[i].z, expected[i].z, 1e-9) << i;
        }
    }
}
