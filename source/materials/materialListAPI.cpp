#include "materials/materialListAPI.h"

bool materialListAPI::includeInMaterialsList(const basePlan*) const
{
    return true;
}

std::string materialListAPI::getMaterialListValue(int32_t) const
{
    return {};
}

bool materialListAPI::findMaterialListRecord(const std::string&, matRecord&) const
{
    return false;
}
