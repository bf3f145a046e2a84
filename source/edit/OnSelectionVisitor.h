#pragma once
// Tells the object an edit selects that it is selected: roofs prepare for
// their rebuild; a wall the program made asks the user to check it; other
// objects need nothing.
#include "model/Visitor.h"

class Roof;
class Wall;
class edit;
class lobject;

class OnSelectionVisitor : public BaseVisitor, public Visitor<lobject>, public Visitor<Roof>, public Visitor<Wall> {
public:
    explicit OnSelectionVisitor(edit& controller) : mEdit(controller) {}

    bool visit(lobject& object) override;
    bool visit(Roof& roof) override;
    bool visit(Wall& wall) override;

private:
    edit& mEdit;
};
