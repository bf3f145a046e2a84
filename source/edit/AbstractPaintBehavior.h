#pragma once
// The base of the tools that paint a material onto objects and pick one up
// from them: while the pointer moves, the status bar tells what is painted
// onto what lies under the pointer, and painting never snaps.
#include <string>

#include "edit/CreationBehavior.h"

class AbstractPaintBehavior : public CreationBehavior {
public:
    AbstractPaintBehavior(edit& owner, bool createNow);
    // The status bar is emptied.
    ~AbstractPaintBehavior() override;

    // What is being painted; empty for nothing.
    virtual std::string describePaintSource() const = 0;
    // What lies under the device point; empty for nothing.
    virtual std::string describePaintTarget(const Location2& point) const = 0;

    // The base's handle test, and the status bar shows "Painting: ", the
    // source and, over a target, " - Target: " and the target.
    bool tryHandles(int x, int y) override;
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override { algorithms.clear(); }
    // A press of the right button paints nothing.
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject*) override { return true; }
    bool hasCustomCursor() const override { return true; }
    bool actsOnClick() const override { return true; }

    // The status bar text for a source and a target description.
    static std::string statusText(const std::string& source, const std::string& target);
};
