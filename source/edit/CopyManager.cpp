#include "edit/CopyManager.h"

#include "edit/FrameCommands.h"

namespace {
int gCurrentMaterial = -1;
}

CopyManager& CopyManager::getInstance()
{
    static CopyManager manager;
    return manager;
}

void CopyManager::closeDown()
{
    mClosedDown = true;
}

void MaterialPainter::clearCurrent()
{
    gCurrentMaterial = -1;
}

int MaterialPainter::getCurrent()
{
    return gCurrentMaterial;
}

void MaterialPainter::setCurrent(int materialId)
{
    gCurrentMaterial = materialId;
}

void CopyManager::postPasteStateChanged()
{
    postFrameCommand(20198);
}
