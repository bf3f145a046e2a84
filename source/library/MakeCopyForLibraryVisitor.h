#pragma once
// The copy of a plan object that a library element keeps: a clone, except
// for the classes that have a library copy of their own (the terrain).
#include <memory>

#include "model/Visitor.h"

class lobject;
namespace TerrainSpace {
class Terrain;
}

class MakeCopyForLibraryVisitor : public BaseVisitor,
                                  public Visitor<const lobject, void>,
                                  public Visitor<const TerrainSpace::Terrain, void> {
public:
    bool visit(const lobject& object) override;
    bool visit(const TerrainSpace::Terrain& terrain) override;

    // The copy of the object visited; empty before a visit and for an
    // object that cannot copy itself.
    const std::shared_ptr<lobject>& getResult() const { return mResult; }
    bool hasVisited() const { return mVisited; }

private:
    std::shared_ptr<lobject> mResult;
    bool mVisited = false;
};

// The library copy of the object: the visitor's copy (a clone where the
// object's class is not reached by the visit); empty when the object cannot
// copy itself.
std::shared_ptr<lobject> makeCopyForLibrary(const lobject& object);
