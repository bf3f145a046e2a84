#pragma once
// The directions (degrees in [0, 360)) along which a move of one object may
// be restricted: its box direction or its edges' directions, each with the
// three right angles to it.
#include <set>
#include <vector>

#include "model/Visitor.h"

class BoxInterface;
class lobject;
class polyLine;

class AngleRestrictionsVisitor : public BaseVisitor,
                                 public Visitor<const lobject>,
                                 public Visitor<const BoxInterface>,
                                 public Visitor<const polyLine> {
public:
    // The plain object's angles come from the list of restricted angles
    // (degrees) the caller holds.
    explicit AngleRestrictionsVisitor(std::set<double>& output, std::vector<double> restricted = {})
        : mOutput(output), mRestricted(std::move(restricted))
    {
    }

    bool visit(const lobject& object) override;
    bool visit(const BoxInterface& object) override;
    bool visit(const polyLine& object) override;

private:
    // Adds a, a + 90, a + 180 and a + 270, each in [0, 360).
    void addRightAngles(double degrees);

    std::set<double>& mOutput;
    std::vector<double> mRestricted;
};
