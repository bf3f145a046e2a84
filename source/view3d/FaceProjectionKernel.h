#pragma once

// Which code projects a face too small to be spread over threads: the
// four-wide one on processors with AVX2, or the two-wide one every x86-64
// processor has. Both give the same bits; tests run each in turn.
enum class ProjectionKernel {
    Automatic,
    TwoWide,
    FourWide,
};

// Whether this processor can run the four-wide code.
bool fourWideProjectionAvailable();

// Chooses the code for the projections that follow (Automatic: the
// four-wide where available). Not for use while faces are being projected.
void setProjectionKernel(ProjectionKernel kernel);
