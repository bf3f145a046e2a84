#pragma once
// The text of the polygon engine's failure that an action raises; empty when
// it raises none.
#include <functional>
#include <string>

#include "cad/DCELException.h"

inline std::string engineFailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DCELException& e) {
        return e.what();
    }
    return {};
}
