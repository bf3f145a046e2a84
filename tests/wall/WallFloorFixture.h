#pragma once
// A document with one floor (number 1) that walls are drawn on, for the wall
// tests.
#include <memory>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

struct OneWallFloor : ::testing::Test {
    OneWallFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall 6 thick from a to b on the floor, starting at the vertex when
    // one is given.
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }

    Document document;
    plan* floor = nullptr;
};
