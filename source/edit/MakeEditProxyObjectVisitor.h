#pragma once
// Some objects cannot be dragged as themselves on a face of the 3D model:
// the edit controller then edits a stand-in built from the object for that
// surface. Only walls make one: their outline as a polyline.
#include "model/Visitor.h"

class Wall;
class baseSymbol;
class edit;
class frameBox;
class lobject;

class MakeEditProxyObjectVisitor : public BaseVisitor,
                                   public Visitor<const lobject, void>,
                                   public Visitor<const Wall, void>,
                                   public Visitor<const frameBox, void>,
                                   public Visitor<const baseSymbol, void> {
public:
    explicit MakeEditProxyObjectVisitor(edit& controller) : mEdit(controller) {}

    bool visit(const lobject&) override { return true; }
    // On a special surface the wall's outline polyline made for the edit
    // (which gives the controller its surface), placed in its plan, becomes
    // the controller's proxy.
    bool visit(const Wall& wall) override;
    bool visit(const frameBox&) override { return true; }
    bool visit(const baseSymbol&) override { return true; }

private:
    edit& mEdit;
};

// Gives the controller the object's proxy for its current surface. A
// multiple selection edits no proxy.
void makeEditProxy(edit& controller, const lobject& object);
