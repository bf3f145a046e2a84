#pragma once
// Where a document's wall types are, for the wall offset queries that read
// the table by index on every call: a plan reaches it in one step, and the
// queries need neither the document's nor the per-plan defaults' headers.
// The document owns the link and points it at the table of its current
// per-plan defaults (null without them), whenever those are replaced.
#include <memory>
#include <vector>

class WallType;

struct WallTypeTableLink {
    const std::vector<std::shared_ptr<WallType>>* types = nullptr;
};
