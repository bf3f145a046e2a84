#include "dialogs/wizardRoutes.h"

#include <climits>

#include "error/MessagingSystem.h"

void wizardRoute::addStep(int16_t templateId, int16_t pageIndex, bool enabled)
{
    mSteps.push_back({templateId, pageIndex, enabled});
}

size_t wizardRoute::findStep(int16_t pageIndex) const
{
    size_t pos = ULONG_MAX;
    for (size_t i = 0; i < mSteps.size(); ++i) {
        if (mSteps[i].pageIndex == pageIndex) {
            pos = i;
            break;
        }
    }
    VIX_ASSERT(pos != ULONG_MAX);
    return pos;
}

void wizardRoute::setStepEnabled(int16_t pageIndex, bool enabled)
{
    const size_t pos = findStep(pageIndex);
    if (pos == ULONG_MAX) {
        return;
    }
    if (pos == 0 || pos + 1 == mSteps.size()) {
        VIX_ASSERT(false);
        return;
    }
    mSteps[pos].enabled = enabled;
}

int16_t wizardRoute::nextEnabledPage(int16_t pageIndex) const
{
    const size_t pos = findStep(pageIndex);
    if (pos == ULONG_MAX) {
        return pageIndex;
    }
    for (size_t i = pos + 1; i < mSteps.size(); ++i) {
        if (mSteps[i].enabled) {
            return mSteps[i].pageIndex;
        }
    }
    return pageIndex;
}

int16_t wizardRoute::previousEnabledPage(int16_t pageIndex) const
{
    const size_t pos = findStep(pageIndex);
    if (pos == ULONG_MAX) {
        return pageIndex;
    }
    for (size_t i = pos; i-- > 0;) {
        if (mSteps[i].enabled) {
            return mSteps[i].pageIndex;
        }
    }
    return pageIndex;
}

const wizardRoute& wizardRoutes::current() const
{
    static const wizardRoute none;
    VIX_ASSERT(currentRoute < routes.size());
    return currentRoute < routes.size() ? routes[currentRoute] : none;
}

int32_t wizardRoutes::getTemplateId(int16_t pageIndex) const
{
    const wizardRoute& route = current();
    for (size_t i = 0; i < route.getStepCount(); ++i) {
        if (route.getStep(i).pageIndex == pageIndex) {
            return route.getStep(i).templateId;
        }
    }
    return -1;
}

int32_t wizardRoutes::nextTemplateId(int16_t pageIndex) const
{
    const wizardRoute& route = current();
    const size_t pos = route.findStep(pageIndex);
    if (pos == ULONG_MAX || pos + 1 >= route.getStepCount()) {
        return 0;
    }
    return getTemplateId(route.nextEnabledPage(pageIndex));
}

int32_t wizardRoutes::backTemplateId(int16_t pageIndex) const
{
    const wizardRoute& route = current();
    const size_t pos = route.findStep(pageIndex);
    if (pos == ULONG_MAX || pos == 0) {
        return 0;
    }
    return getTemplateId(route.previousEnabledPage(pageIndex));
}
