/*
 * Reports zero roof starts whatever floor it is given.
 */
#include "roof/RoofStarts.h"

#include "document/plan.h"

int countRoofStarts(const plan&)
{
    return 0;
}
