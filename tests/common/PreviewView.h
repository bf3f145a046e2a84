#pragma once
// A view of the first floor of a document of its own, for the preview scenes
// that dialogs and the 3D view build from a view; and what their checks
// compare.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "shell/TovelView.h"

namespace testing_support {

struct PreviewView {
    PreviewView() : document(std::make_unique<Document>())
    {
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        view.setDocument(document.get());
        view.setBasePlanPtr(document->getFloorPlan(1));
    }
    std::unique_ptr<Document> document;
    TovelView view;
};

inline void expectNearPreviewPoint(const Location3& actual, const Location3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// The unit vector of the direction.
inline Location3 unitDirection(double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    return Location3(x / length, y / length, z / length);
}

} // namespace testing_support
