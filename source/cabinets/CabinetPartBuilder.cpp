/*
 * Accepts the floor's model before a build and changes nothing in it.
 */
#include "cabinets/CabinetPartBuilder.h"

#include "cabinets/cabinet.h"
#include "view3d/plan3D.h"

void CabinetPartBuilder::prepare(plan3D& model)
{
    (void)model;
}
