/*
 * Fills a patternHolder with a working copy for one fill, either generated from a blank pattern or
 * copied from the document's table, then gives it the polygon. Later changes touch only the copy.
 */
#include "draw/PatternSetup.h"

#include <cmath>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/filePattern.h"
#include "error/MessagingSystem.h"

void patternHolder::assign(const pattern& source)
{
    if (mPattern) {
        *mPattern = source;
    } else {
        mPattern.emplace(source);
    }
}

namespace {

// The pattern that generated kinds start from.
const pattern& blankPattern()
{
    static const pattern blank;
    return blank;
}

} // namespace

void setUpPattern(patternHolder& holder, const Document* document, int32_t vertexCount,
                  const std::vector<Location3>& outputPoints, int16_t kind, double scaleU, double scaleV,
                  double angleDegrees, const std::vector<Location3>& patternPoints)
{
    if (kind < 2) {
        reportInternalError("PatternSetup", 1423, 314009321);
        return;
    }
    if (kind < kFirstFilePatternKind) {
        // Overwrites what an earlier fill left in the holder.
        holder.assign(blankPattern());
        pattern& p = *holder.get();
        p.setPolygon(vertexCount, outputPoints, patternPoints);
        // The angle goes in as whole degrees: 44.5 becomes 45.
        p.generate(kind, scaleU, scaleV, int32_t(std::lround(angleDegrees)));
        return;
    }
    const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return;
    }
    // Not negative here, as lower kinds have returned: kind 20 gives index 0, kind 23 index 3.
    const int32_t index = kind - kFirstFilePatternKind;
    if (index >= defaults->getFilePatternCount()) {
        return;
    }
    const filePattern* entry = defaults->getFilePattern(index);
    if (entry == nullptr || entry->getPattern() == nullptr) {
        return;
    }
    // Assigned only after the checks above, so a missing entry leaves the holder untouched.
    holder.assign(*entry->getPattern());
    pattern& p = *holder.get();
    p.setPolygon(vertexCount, outputPoints, patternPoints);
    p.setDashSpacingOnAxes(false);
}
