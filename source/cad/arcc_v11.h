#pragma once
// The arc of old files.
#include "cad/Line.h"

// The arc of old files: a Line that reads the old arc layout (discarding the
// arc data, so that it loads as the straight line of its stored geometry) and
// is written back as a Line.
class arcc_v11 : public Line {
public:
    arcc_v11() = default;
    arcc_v11(const arcc_v11&) = default;

    lobject* clone() const override { return new arcc_v11(*this); }
    baseIOStream& read(baseIOStream& stream) override;
};
