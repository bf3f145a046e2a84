// Format changes stretch by stretch over the rich-edit control's text.
#include "text/RichTextTraversal.h"

#include "host/RichEditControl.h"
#include "text/TextSizeMap.h"

namespace {

// Puts the user's selection back however the change ends.
class SelectionKeeper {
public:
    // The selection is read as the keeper is built, so a keeper has to stand before the first
    // modifyStretch of an operation, which moves the selection to its own stretch.
    explicit SelectionKeeper(host::RichEditControl& control) : mControl(control), mKept(control.getSelection()) {}
    ~SelectionKeeper() { mControl.setSelection(mKept); }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    host::RichEditControl& mControl;
    std::pair<int64_t, int64_t> mKept;
};

// The stretch read and written: the whole text is (0, -1).
void modifyStretch(host::RichEditControl& control, std::pair<int64_t, int64_t> stretch, TextSizeMap& sizes,
                   const RunInfoModifier& modifier, bool onlyWhenChanged)
{
    control.setSelection(stretch);
    TextRunInfo info = getRangeInfo(control, stretch, sizes);
    // The record as read is kept because the modifier works in place; comparing the two shows
    // whether there is anything to write.
    const TextRunInfo read = info;
    modifier(info);
    if (!onlyWhenChanged || info.differs(read)) {
        applyToRange(control, stretch, info, sizes);
    }
}

} // namespace

void modifyAll(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier)
{
    // Only the selection is read. Text elsewhere in another format therefore gets the selection's
    // record too, not its own record modified.
    TextRunInfo info = getRangeInfo(control, control.getSelection(), sizes);
    modifier(info);
    applyToRange(control, {0, -1}, info, sizes);
}

void modifySelection(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier)
{
    // No keeper is needed: the stretch selected is the selection itself.
    modifyStretch(control, control.getSelection(), sizes, modifier, true);
}

void modifyEachCharacter(host::RichEditControl& control, std::pair<int64_t, int64_t> range, TextSizeMap& sizes,
                         const RunInfoModifier& modifier)
{
    SelectionKeeper keeper(control);
    // The end is inclusive: {3, 5} handles {3, 4}, {4, 5} and {5, 6}, and {4, 4} still handles one
    // character. A range whose end lies before its start, such as (0, -1), does nothing here, so
    // the whole text cannot be passed that way.
    for (int64_t i = range.first; i <= range.second; ++i) {
        modifyStretch(control, {i, i + 1}, sizes, modifier, true);
    }
}

void modifyWhole(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier)
{
    if (control.getPlainText().empty()) {
        return;
    }
    SelectionKeeper keeper(control);
    modifyStretch(control, {0, -1}, sizes, modifier, false);
}

void modifyEachLine(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier)
{
    SelectionKeeper keeper(control);
    for (const std::pair<int64_t, int64_t>& line : control.getLineRanges()) {
        modifyStretch(control, line, sizes, modifier, false);
    }
}

void modifyUniformBlocks(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier,
                         const RunInfoPredicate& predicate)
{
    SelectionKeeper keeper(control);
    // One accepted read of the whole text saves the walk over the lines.
    if (predicate(getRangeInfo(control, {0, -1}, sizes))) {
        modifyStretch(control, {0, -1}, sizes, modifier, true);
        return;
    }
    for (const std::pair<int64_t, int64_t>& line : control.getLineRanges()) {
        if (predicate(getRangeInfo(control, line, sizes))) {
            modifyStretch(control, line, sizes, modifier, true);
        } else {
            // The inner call has its own keeper, which puts back whatever was selected when it
            // began; the keeper above still restores the user's selection at the end.
            modifyEachCharacter(control, line, sizes, modifier);
        }
    }
}

void modifyUniformFont(host::RichEditControl& control, TextSizeMap& sizes, const RunInfoModifier& modifier)
{
    modifyUniformBlocks(control, sizes, modifier, hasCompleteFont);
}
