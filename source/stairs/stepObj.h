#pragma once
// One step of a stair section: the line across the band where a tread's
// front edge lies (from the band's side 0 to its side 1), the height of the
// tread's top and the walls its two ends stand against. A section keeps one
// per tread line, plus the top line; steps are rebuilt from the tread layout
// and never written to a file.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"

class matList;
class stairSection;
struct StairBuild3D;

class stepObj : public CADObject {
public:
    static constexpr int16_t kWhich = 45;

    stepObj(const pvector& line, double elevation, stairSection* section);
    stepObj(const stepObj& other);
    stepObj& operator=(const stepObj&) = delete;
    ~stepObj() override;

    int16_t which() const override { return kWhich; }
    int32_t getTypeNameStringId() const override { return 6045; }
    int32_t getTypeNameStringId2() const override { return 6045; }
    lobject* clone() const override { return new stepObj(*this); }

    const pvector& getBox() const override { return mLine; }
    // Steps are drawn by their section: drawing one alone is a failed check.
    void drawObject(drawingContext& context) override;
    void transform(const ::transform& matrix) override;
    // Reflected across the axis line: the start, and the direction about the
    // axis direction.
    void mirror(const pvector& axis);
    void move(const Location3& offset) override;
    void scale(const Location2& centre, double sx, double sy) override;
    // The start goes to the old end and the direction turns round.
    bool reverseLine();
    double getLength() const { return mLine.getLength(); }
    // Positive right of the line, negative left.
    double sideOf(const Location2& point) const;

    const pvector& getLine() const { return mLine; }
    void setLine(const pvector& line) { mLine = line; }
    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    // The wall (by its slot in the floor's wall list) the side's end stands
    // against; negative while that side is open.
    int32_t getSideLink(int side) const { return side == 0 || side == 1 ? mSideLink[size_t(side)] : -1; }
    void setSideLink(int side, int32_t wall)
    {
        if (side == 0 || side == 1) {
            mSideLink[size_t(side)] = wall;
        }
    }
    stairSection* getSection() const { return mSection; }

    // Builds this step's tread, riser or supports and side pieces into the
    // build's model (the steps of one section in increasing order); answers
    // the tread outline used (its first edge the nosing, its third the
    // tread's back), empty when the step has no tread.
    std::vector<Location2> buildStep3D(StairBuild3D& build, int32_t index);
    // The balusters of this step's side (into the build's model when one is
    // given) and the handrail points over the tread there: none, or its
    // start and end.
    std::vector<Location3> getRailPoints(StairBuild3D* build, int32_t index, int side);
    // Whether a newel post stands at this step (tread index) at the foot of
    // its flight, and how many of the balusters spaced so along side s of
    // its tread the posts there take the place of (0 to 2): the first tread
    // of a flight leaving a landing gives one to the newel on the
    // landing's corner on a side linked to it.
    bool hasBottomNewel(int32_t index) const;
    int32_t countRailPosts(int32_t index, double spacing, int side) const;
    void setSection(stairSection* section) { mSection = section; }
    // The step's rows in the materials list (the decks category for an
    // exterior stair, else interior trim): its tread by length, depth and
    // thickness, and unless the risers are open its riser and, with a
    // runner, the runner's length over the step.
    void addMaterialRows(matList& list, bool exterior) const;

private:
    pvector mLine;
    double mElevation = 0.0;
    std::array<int32_t, 2> mSideLink{-1, -1};
    stairSection* mSection = nullptr;
};
