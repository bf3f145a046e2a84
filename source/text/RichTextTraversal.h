#pragma once
// Format changes stretch by stretch: the format of a stretch is read into a
// run record, a modifier changes the record, and the record is written
// back, at a granularity where the read record holds what the modifier
// needs (the whole text, each line, uniform blocks, each character). Every
// operation leaves the selection as the user had it. An empty modifier or
// predicate throws std::bad_function_call when it is to be run.
#include <cstdint>
#include <functional>
#include <utility>

#include "text/TextRunInfo.h"

class TextSizeMap;
namespace host {
class RichEditControl;
}

using RunInfoModifier = std::function<void(TextRunInfo&)>;
using RunInfoPredicate = std::function<bool(const TextRunInfo&)>;

// The selection's format, modified, applied to all of the text.
void modifyAll(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier);
// The selection's format, modified, applied to the selection only when the
// modifier changed it.
void modifySelection(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier);
// Each position from first to last inclusive, one character at a time, as
// modifySelection.
void modifyEachCharacter(host::RichEditControl& control, std::pair<int64_t, int64_t> range, TextSizeMap& sizes,
                         const RunInfoModifier& modifier);
// The whole text as one stretch; an empty control is left alone.
void modifyWhole(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier);
// Each non-empty line as one stretch, written back whether changed or not.
void modifyEachLine(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier);
// The whole text when the predicate accepts its format, else each line whose
// format it accepts, else each character of that line.
void modifyUniformBlocks(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier,
                         const RunInfoPredicate& predicate);
// Uniform blocks of one whole font (hasCompleteFont).
void modifyUniformFont(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier);
