#include "foundation/GetObjectOwnerVisitor.h"

#include "cad/Line.h"
#include "model/lobject.h"

bool GetObjectOwnerVisitor::visit(lobject& object)
{
    mOwner = &object;
    return true;
}

bool GetObjectOwnerVisitor::visit(Line& line)
{
    lobject* owner = line.getOwner();
    if (owner == nullptr) {
        mOwner = &line;
        return true;
    }
    // The owner may itself belong to another object.
    mOwner = owner;
    return owner->accept(*this);
}

