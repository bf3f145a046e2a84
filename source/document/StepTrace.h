#pragma once
// A trace of the named steps that document-wide passes (the conversion after
// reading, the rebuild) run, for whoever wants to follow them: a progress
// log, or a check of their order. Nothing is recorded unless a recorder is
// installed.
#include <functional>
#include <string>

using StepRecorder = std::function<void(const std::string& step)>;

// Installs a recorder and answers the one it replaced; empty stops recording.
StepRecorder setStepRecorder(StepRecorder recorder);
// Tells the recorder, when there is one, that the step runs.
void noteStep(const std::string& step);
