// Where Next and Back lead in a wizard whose pages are switched on and off.
#include <gtest/gtest.h>

#include <climits>

#include "common/ReportWatch.h"
#include "dialogs/wizardRoutes.h"

namespace {

// Pages 0-4 over templates 1324-1328, page 3 off at the start.
wizardRoutes fivePages()
{
    wizardRoutes routes;
    routes.routes.emplace_back();
    for (int16_t page = 0; page < 5; ++page) {
        routes.routes[0].addStep(static_cast<int16_t>(1324 + page), page, page != 3);
    }
    return routes;
}

} // namespace

TEST(WizardRoutes, NextAndBackSkipThePagesThatAreOff)
{
    wizardRoutes routes = fivePages();
    EXPECT_EQ(routes.current().getStepCount(), 5u);
    EXPECT_EQ(routes.nextTemplateId(2), 1328);
    EXPECT_EQ(routes.backTemplateId(4), 1326);
    EXPECT_EQ(routes.nextTemplateId(0), 1325);
    // The sheet's own move on the last page going on and the first going back.
    EXPECT_EQ(routes.nextTemplateId(4), 0);
    EXPECT_EQ(routes.backTemplateId(0), 0);

    // Switched between pages, the way changes at once.
    routes.routes[0].setStepEnabled(3, true);
    routes.routes[0].setStepEnabled(1, false);
    routes.routes[0].setStepEnabled(2, false);
    EXPECT_EQ(routes.nextTemplateId(0), 1327);
    EXPECT_EQ(routes.backTemplateId(3), 1324);
    routes.routes[0].setStepEnabled(3, false);
    EXPECT_EQ(routes.nextTemplateId(0), 1328);
    EXPECT_EQ(routes.backTemplateId(4), 1324);
    EXPECT_EQ(routes.routes[0].nextEnabledPage(4), 4);
    EXPECT_EQ(routes.routes[0].previousEnabledPage(0), 0);
}

TEST(WizardRoutes, TheFirstAndLastStepsStayOnAndMissingPagesAssert)
{
    wizardRoutes routes = fivePages();
    testing_support::ReportWatch watch;
    routes.routes[0].setStepEnabled(0, false);
    routes.routes[0].setStepEnabled(4, false);
    EXPECT_EQ(watch.count("false"), 2);
    EXPECT_TRUE(routes.routes[0].getStep(0).enabled);
    EXPECT_TRUE(routes.routes[0].getStep(4).enabled);
    EXPECT_EQ(routes.nextTemplateId(2), 1328);

    EXPECT_EQ(routes.routes[0].findStep(9), size_t{ULONG_MAX});
    EXPECT_EQ(watch.count("pos != ULONG_MAX"), 1);
    EXPECT_EQ(routes.getTemplateId(9), -1);
    EXPECT_EQ(routes.getTemplateId(3), 1327);

    routes.currentRoute = 1;
    EXPECT_EQ(routes.getTemplateId(0), -1);
    EXPECT_EQ(watch.count("currentRoute < routes.size()"), 1);
}
