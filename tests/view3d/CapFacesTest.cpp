// Cap faces of sweeps cut into simple pieces: the pieces cover the cap,
// keep its plane, its facing and its edge visibility, and hide the cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "view3d/CapFaces.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/plan3D.h"

namespace {

class CapOwner : public FaceObject {
public:
    lobject* getObject() override { return nullptr; }
    void setFacesValid(bool) override {}
};

Location3 minus(const Location3& a, const Location3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Twice the vector area (Newell): its length is twice the area, its
// direction the side the vertices run round.
Location3 areaVector(const Face& face)
{
    Location3 sum;
    const std::vector<Location3>& v = face.getVertices();
    for (size_t i = 0; i < v.size(); ++i) {
        sum = sum + v[i].cross(v[(i + 1) % v.size()]);
    }
    return sum;
}

double areaOf(const Face& face) { return 0.5 * areaVector(face).magnitude(); }

bool onSegment(const Location3& p, const Location3& a, const Location3& b)
{
    const Location3 ab = minus(b, a);
    const double t = minus(p, a).dot(ab) / ab.dot(ab);
    if (t < -1e-9 || t > 1.0 + 1e-9) {
        return false;
    }
    const Location3 foot{a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
    return p.distanceTo(foot) < 1e-9;
}

// Each corner of a convex face turns the same way.
bool isConvex(const Face& face)
{
    const std::vector<Location3>& v = face.getVertices();
    const Location3 normal = areaVector(face);
    for (size_t i = 0; i < v.size(); ++i) {
        const Location3 turn = minus(v[(i + 1) % v.size()], v[i]).cross(minus(v[(i + 2) % v.size()], v[(i + 1) % v.size()]));
        if (turn.dot(normal) < -1e-9) {
            return false;
        }
    }
    return true;
}

// An L of area 5 standing in the plane x = 5: (y, z) corners (0,0), (3,0),
// (3,1), (1,1), (1,3), (0,3); one reflex corner at (1,1).
std::vector<Location3> lCorners()
{
    return {{5, 0, 0}, {5, 3, 0}, {5, 3, 1}, {5, 1, 1}, {5, 1, 3}, {5, 0, 3}};
}

} // namespace

TEST(CapFaceSplit, AConcaveCapBecomesConvexPiecesThatKeepItsPlaneFacingAndEdges)
{
    // Both senses of the same outline, each with every one of its edges
    // hidden in turn.
    struct Case {
        bool reversed;
        int hiddenEdge;
    };
    std::vector<Case> cases;
    for (const bool reversed : {false, true}) {
        for (int e = 0; e < 6; ++e) {
            cases.push_back({reversed, e});
        }
    }
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << (c.reversed ? "reversed" : "as given") << ", edge " << c.hiddenEdge
                                        << " hidden");
        std::vector<Location3> corners = lCorners();
        plan3D model(nullptr, nullptr);
        CapOwner owner;
        std::vector<uint8_t> flags(corners.size(), 1);
        flags[size_t(c.hiddenEdge)] = 0;
        Face* cap = model.addPolygonFace(corners.data(), flags.data(), int32_t(corners.size()), c.reversed, 7, 12,
                                         3, &owner, false);
        ASSERT_NE(cap, nullptr);
        cap->mMaterialIndex = 42;
        cap->mSweepAttribute = 9;
        cap->mProfilePass = true;
        const Location3 capArea = areaVector(*cap);
        // What the cap was (a copy of the face itself would join the owner).
        const std::vector<Location3> o = cap->getVertices();
        std::vector<bool> drawnBefore;
        for (int32_t e = 0; e < cap->getVertexCount(); ++e) {
            drawnBefore.push_back(cap->isEdgeDrawn(e));
        }

        const std::vector<Face*> pieces = splitCapFace(model, *cap);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces.front(), cap) << "the cap itself is the first piece";
        ASSERT_EQ(model.getFaces().size(), 2u);
        EXPECT_EQ(pieces[1]->mListIndex, 1);
        EXPECT_EQ(owner.getFaces().size(), 2u);

        double total = 0.0;
        for (const Face* piece : pieces) {
            EXPECT_TRUE(isConvex(*piece));
            total += areaOf(*piece);
            EXPECT_GT(areaVector(*piece).dot(capArea), 0.0) << "a piece faces the other way";
            EXPECT_EQ(piece->mKind, 12);
            EXPECT_EQ(piece->mPartIndex, 3);
            EXPECT_EQ(piece->mObjectNumber, 7);
            EXPECT_EQ(piece->mMaterialIndex, 42);
            EXPECT_EQ(piece->mSweepAttribute, 9);
            EXPECT_TRUE(piece->mProfilePass);
            EXPECT_EQ(piece->getOwner(), &owner);
            const std::vector<Location3>& v = piece->getVertices();
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_DOUBLE_EQ(v[i].x, 5.0);
                const Location3& a = v[i];
                const Location3& b = v[(i + 1) % v.size()];
                // The cap edge this edge lies on, if any.
                int along = -1;
                for (size_t k = 0; k < o.size(); ++k) {
                    if (onSegment(a, o[k], o[(k + 1) % o.size()]) && onSegment(b, o[k], o[(k + 1) % o.size()])) {
                        along = int(k);
                    }
                }
                if (along < 0) {
                    EXPECT_TRUE(piece->isEdgeHidden(int32_t(i))) << "a cut is drawn";
                } else {
                    EXPECT_EQ(piece->isEdgeDrawn(int32_t(i)), drawnBefore[size_t(along)]) << "cap edge " << along;
                }
            }
        }
        EXPECT_NEAR(total, 5.0, 1e-9);
    }
}

TEST(CapFaceSplit, ConvexAndFlatCapsStayAsTheyAre)
{
    const std::vector<std::vector<Location3>> caps{
        // A tilted convex pentagon with a point on its first edge.
        {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}},
        // A triangle.
        {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}},
        // Every corner on one line: no second direction to map it with.
        {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {2, 2, 0}},
    };
    for (const std::vector<Location3>& corners : caps) {
        plan3D model(nullptr, nullptr);
        const std::vector<uint8_t> flags{1, 0, 1, 1, 0};
        Face* cap = model.addPolygonFace(corners.data(), flags.data(), int32_t(corners.size()), false, 1, 1, 0,
                                         nullptr, false);
        const Face before(*cap);
        const std::vector<Face*> pieces = splitCapFace(model, *cap);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces.front(), cap);
        EXPECT_EQ(model.getFaces().size(), 1u);
        EXPECT_EQ(cap->getVertices().size(), before.getVertices().size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_EQ(cap->getVertices()[i].distanceTo(before.getVertices()[i]), 0.0);
        }
        EXPECT_EQ(cap->mEdgeFlags, before.mEdgeFlags);
    }
}

TEST(CapFaceSplit, ASelfCrossingCapFallsApartAtItsCrossing)
{
    // A bow tie in the plane z = 2: its two triangles meet at (1, 1).
    std::vector<Location3> corners{{0, 0, 2}, {2, 2, 2}, {2, 0, 2}, {0, 2, 2}};
    plan3D model(nullptr, nullptr);
    Face* cap = model.addPolygonFace(corners.data(), nullptr, 4, false, 1, 1, 0, nullptr, false);
    const std::vector<Face*> pieces = splitCapFace(model, *cap);
    ASSERT_EQ(pieces.size(), 2u);
    for (const Face* piece : pieces) {
        EXPECT_EQ(piece->getVertexCount(), 3);
        EXPECT_NEAR(areaOf(*piece), 1.0, 1e-9);
        bool meets = false;
        for (const Location3& v : piece->getVertices()) {
            EXPECT_DOUBLE_EQ(v.z, 2.0);
            meets = meets || v.distanceTo({1, 1, 2}) < 1e-9;
        }
        EXPECT_TRUE(meets) << "each piece has the crossing as a corner";
        for (int32_t e = 0; e < 3; ++e) {
            EXPECT_TRUE(piece->isEdgeDrawn(e)) << "every edge lies on a drawn cap edge";
        }
    }

    // A ring that repeats its first point: the axes come from the first
    // edge with a direction, and the L still falls apart.
    std::vector<Location3> repeated = lCorners();
    repeated.insert(repeated.begin(), repeated.front());
    plan3D repeatedModel(nullptr, nullptr);
    Face* repeatedCap = repeatedModel.addPolygonFace(repeated.data(), nullptr, int32_t(repeated.size()), false, 1, 1,
                                                     0, nullptr, false);
    const std::vector<Face*> repeatedPieces = splitCapFace(repeatedModel, *repeatedCap);
    ASSERT_EQ(repeatedPieces.size(), 2u);
    EXPECT_NEAR(areaOf(*repeatedPieces[0]) + areaOf(*repeatedPieces[1]), 5.0, 1e-9);

    // A five-pointed star turns the same way at every corner, but goes round
    // twice: it is no convex face either.
    std::vector<Location3> star;
    for (int k = 0; k < 5; ++k) {
        const double angle = 2.0 * k * 2.0 * M_PI / 5.0;
        star.push_back({std::cos(angle), std::sin(angle), 0.0});
    }
    plan3D starModel(nullptr, nullptr);
    Face* starCap = starModel.addPolygonFace(star.data(), nullptr, 5, false, 1, 1, 0, nullptr, false);
    const std::vector<Face*> starPieces = splitCapFace(starModel, *starCap);
    EXPECT_GT(starPieces.size(), 1u);
    for (const Face* piece : starPieces) {
        EXPECT_TRUE(isConvex(*piece));
    }
}
