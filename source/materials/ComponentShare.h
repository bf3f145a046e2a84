#pragma once
// How a component's rows leave its owner's private list: the component
// takes the texts of its equal rows in the list handed down, and the owner
// loses the component's rows as many times as it holds the component.
#include <cstdint>

class matList;
class materialListComponentObj;

// The component's rows take over the texts of the list's equal rows; then,
// with an owner's rows and a positive share, each counted row of the
// component is added to the owner's list share times negated.
void takeComponentShare(materialListComponentObj& own, const matList& list, materialListComponentObj* ownerRows,
                        int64_t share);
