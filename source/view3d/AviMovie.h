#pragma once
// The walk-through recorder of 3D views: whether a walk-through is being
// recorded, which the Record Walkthrough and Stop Recording items follow.

class AviMovie {
public:
    static AviMovie& getInstance();

    bool isRecording() const { return mRecording; }
    void setRecording(bool on) { mRecording = on; }

private:
    AviMovie() = default;
    bool mRecording = false;
};
