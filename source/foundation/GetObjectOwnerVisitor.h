#pragma once
// Finds the object that owns an object: a visited line leads to the object it
// belongs to, and on up from there; any other object is its own owner.
#include "model/Visitor.h"

class Line;
class lobject;

class GetObjectOwnerVisitor : public BaseVisitor, public Visitor<lobject>, public Visitor<Line> {
public:
    bool visit(lobject& object) override;
    bool visit(Line& line) override;

    // The owner found, null before a visit.
    lobject* getOwner() const { return mOwner; }

private:
    // Not owned.
    lobject* mOwner = nullptr;
};
