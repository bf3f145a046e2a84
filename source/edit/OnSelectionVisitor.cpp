/*
 * Gives a selected roof the controller and simply accepts plain objects.
 */
#include "edit/OnSelectionVisitor.h"

#include "roof/Roof.h"

bool OnSelectionVisitor::visit(lobject&)
{
    return true;
}

bool OnSelectionVisitor::visit(Roof& roof)
{
    roof.prepareSelection(mEdit);
    return true;
}
