#pragma once
// The page order of a wizard: routes of steps, each step a page of the
// wizard's sheet that can be switched on or off while the user works. Next
// and Back skip the pages that are off; the first and the last step of a
// route always stay on.
#include <cstddef>
#include <cstdint>
#include <vector>

struct wizardStep {
    int16_t templateId = 0;
    int16_t pageIndex = 0;
    bool enabled = true;
};

class wizardRoute {
public:
    void addStep(int16_t templateId, int16_t pageIndex, bool enabled);
    size_t getStepCount() const { return mSteps.size(); }
    void clear() { mSteps.clear(); }
    const wizardStep& getStep(size_t position) const { return mSteps.at(position); }

    // The position of the page's step; asserts and answers ULONG_MAX when
    // the page is not in the route.
    size_t findStep(int16_t pageIndex) const;
    // Switches a step between the first and the last; for those two (and
    // pages not in the route) it asserts and changes nothing.
    void setStepEnabled(int16_t pageIndex, bool enabled);
    // The page of the first enabled step after (or the nearest before) the
    // page; the page itself when there is none.
    int16_t nextEnabledPage(int16_t pageIndex) const;
    int16_t previousEnabledPage(int16_t pageIndex) const;

private:
    std::vector<wizardStep> mSteps;
};

class wizardRoutes {
public:
    std::vector<wizardRoute> routes;
    size_t currentRoute = 0;

    // The current route; asserts when there is none (and answers an empty one).
    const wizardRoute& current() const;
    // The template of the page's step in the current route, -1 when the page
    // is not in it.
    int32_t getTemplateId(int16_t pageIndex) const;
    // Where Next and Back lead from a page: the template of the next (or
    // previous) enabled page, or 0 for the sheet's own move on the last (or
    // first) page.
    int32_t nextTemplateId(int16_t pageIndex) const;
    int32_t backTemplateId(int16_t pageIndex) const;
};
