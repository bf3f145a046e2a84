#include "app/HelpManager.h"

namespace {
bool gInitialized = false;
HelpManager::Request gLast;
int gCount = 0;
int32_t gMenuHelpContext = 0;
} // namespace

void HelpManager::initialize()
{
    gInitialized = true;
}

void HelpManager::terminate()
{
    gInitialized = false;
}

bool HelpManager::isInitialized()
{
    return gInitialized;
}

void HelpManager::handleCommand(int32_t command, int32_t context)
{
    gLast = {command, context};
    ++gCount;
}

HelpManager::Request HelpManager::getLastRequest()
{
    return gLast;
}

int HelpManager::getRequestCount()
{
    return gCount;
}

int32_t HelpManager::getMenuHelpContext()
{
    return gMenuHelpContext;
}

void HelpManager::setMenuHelpContext(int32_t context)
{
    gMenuHelpContext = context;
}
