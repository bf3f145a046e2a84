/*
 * Straightens the curved join at the selected roof edge on mouse up, ignoring the objects passed
 * in; without a selection it returns false.
 */
#include "roof/StraightenCurvedRoofEdgeCommand.h"

#include "cad/Line.h"
#include "edit/edit.h"
#include "roof/Roof.h"

StraightenCurvedRoofEdgeCommand::StraightenCurvedRoofEdgeCommand(edit& owner) : EditCommandBehavior(owner, kCommandId)
{
}

bool StraightenCurvedRoofEdgeCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    Line* edge = getEdit().getSelectedEdgeLine();
    return edge != nullptr && Roof::straightenCurvedJoin(*edge);
}
