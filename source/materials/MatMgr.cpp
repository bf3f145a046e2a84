#include "materials/MatMgr.h"

#include <memory>
#include <string>

namespace {
bool gInitialized = false;
std::unique_ptr<std::string> gDataStrings;
} // namespace

void MatMgr::initialize()
{
    if (gInitialized) {
        return;
    }
    gInitialized = true;
    gDataStrings = std::make_unique<std::string>();
}

void MatMgr::shutdown()
{
    gInitialized = false;
}

bool MatMgr::isInitialized()
{
    return gInitialized;
}

void freeMaterialDataStrings()
{
    gDataStrings.reset();
}

bool hasMaterialDataStrings()
{
    return gDataStrings != nullptr;
}
