#pragma once
// The baseline of a roof plane: a line in plan at the plane's base height,
// from which the plane rises at its pitch. It lives inside its owner (a
// plane, or the curve record of a curved plane for its second baseline) and
// is never an object of a plan by itself.
#include "cad/Line.h"

class Roof;

class roofBaseline : public Line {
public:
    static constexpr int32_t kNameId = 6248;
    static constexpr int32_t kCurveNameId = 6249;
    static constexpr int32_t kDefaultLayer = 8;

    roofBaseline() = default;

    VISITABLE_AS(roofBaseline, Line)
    lobject* clone() const override { return new roofBaseline(*this); }

    // The plane whose baseline this is; a baseline without one is a failed
    // check and throws the program's exception.
    Roof* getRoof() const;
    lobject* getOwner() const { return mOwner; }
    // A curve record or a plane owns each baseline: a null owner is a
    // failed check, reported, and the owner stays as it was.
    void setOwner(lobject* owner);
    bool isCurveBaseline() const { return mIsCurveBaseline != 0; }
    void setCurveBaseline(bool on) { mIsCurveBaseline = on ? 1 : 0; }

    int32_t getTypeNameStringId() const override { return isCurveBaseline() ? kCurveNameId : kNameId; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kDefaultLayer); }
    bool isManagedObject() const override { return false; }
    // The baseline goes only with its owner: it is not split, has no dialog
    // of its own and is not deleted by itself.
    bool splitAt(const Location2&) override { return false; }
    int32_t openDialog(edit&) override { return 0; }
    void deleteFromPlan() override {}
    // After an edit of the baseline: the line's own update, then the plane
    // is derived anew from it, its loops following, and updated.
    int32_t update(int32_t mode) override;
    using Line::update;

private:
    int32_t mIsCurveBaseline = 0;
    lobject* mOwner = nullptr;
};
