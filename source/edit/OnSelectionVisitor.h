#pragma once
// Tells the object an edit selects that it is selected: roofs prepare for
// their rebuild; other objects need nothing.
#include "model/Visitor.h"

class Roof;
class edit;
class lobject;

class OnSelectionVisitor : public BaseVisitor, public Visitor<lobject>, public Visitor<Roof> {
public:
    explicit OnSelectionVisitor(edit& controller) : mEdit(controller) {}

    bool visit(lobject& object) override;
    bool visit(Roof& roof) override;

private:
    edit& mEdit;
};
