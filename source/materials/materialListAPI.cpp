#include "materials/materialListAPI.h"

bool materialListAPI::includeInMaterialsList(const basePlan*) const
{
    return true;
}
