#pragma once
// Changes and questions about a rich text as a whole (sizes, alignment,
// colour, characters), run on a working copy in a hidden control so that
// the text being edited and the stored text stay untouched while they run.
// Made over a live edit, the copy is taken from it with its selection and
// typing format, and written back to it when the algorithm ends.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/rgbColor.h"
#include "text/RichText.h"
#include "text/TextRunInfo.h"

namespace host {
class RichEditControl;
}

// A rich text being edited on screen, as the algorithms reach it.
class RichTextLiveEdit {
public:
    virtual ~RichTextLiveEdit() = default;
    virtual RichText getRichText() = 0;
    virtual void setRichText(const RichText& text) = 0;
    virtual std::pair<int64_t, int64_t> getSelection() const = 0;
    virtual void setSelection(std::pair<int64_t, int64_t> selection) = 0;
    // The format of the selection (of the typing point when it is empty).
    virtual TextRunInfo getSelectionInfo() = 0;
    virtual void applyToSelection(const TextRunInfo& info) = 0;
};

class RichTextAlgorithm {
public:
    // The mean size a text is brought to for editing: 12 points.
    static constexpr double kEditingSize = 1.0 / 6.0;

    explicit RichTextAlgorithm(const RichText& text, RichTextLiveEdit* live = nullptr);
    explicit RichTextAlgorithm(RichTextLiveEdit& live);
    ~RichTextAlgorithm();
    RichTextAlgorithm(const RichTextAlgorithm&) = delete;
    RichTextAlgorithm& operator=(const RichTextAlgorithm&) = delete;

    // The working copy, with the saved typing format applied to its
    // selection.
    RichText getResult();

    // Smallest and largest size in inches over the text and the saved
    // format; (-1, -1) when no size is known.
    std::pair<double, double> getSizeRange();
    // The factor bringing the mean of smallest and largest size to the
    // target; 1 without sizes or when the mean is within 20 % of it.
    double scaleFactorFor(double target);
    // Every size and exact line height times the factor.
    void scaleSizes(double factor);
    // Scales towards the target and drops sizes no longer used; a text with
    // a table is never scaled. The factor applied.
    double normalizeSizesTo(double target);
    // The size map keeps only the sizes in use.
    void pruneSizeMap();
    bool hasTable() const;
    // Each run's size times its font's height scale (not in tables).
    void convertToFontHeight();
    // 1 centre, 2 right, 3 justified; any other value left.
    void setAlignment(int32_t alignment);
    // The alignment of the whole text; where the paragraphs differ, the one
    // at the selection; none when even that is mixed.
    std::optional<int32_t> getAlignment();
    void setColour(const rgbColor& colour);
    // Every character takes the attributes the record carries.
    void overlayEachCharacter(const TextRunInfo& info);
    std::pair<int64_t, int64_t> getFullRange();
    // Replaces the characters of the range; false when they already are
    // the text.
    bool replaceRange(std::pair<int64_t, int64_t> range, const std::u16string& text);
    // The earliest character of the set; (-1, -1) when none occurs.
    std::pair<int64_t, int64_t> findFirstOf(const std::u16string& characters) const;

    const TextSizeMap& sizeMap() const { return mSizes; }
    host::RichEditControl& control() { return *mRichControl; }

private:
    void load(const RichText& text);
    template <class Visit>
    void eachSize(Visit visit);

    std::shared_ptr<host::RichEditControl> mRichControl;
    TextSizeMap mSizes;
    std::shared_ptr<TextRunInfo> mSavedFormat;
    std::pair<int64_t, int64_t> mSavedSelection{0, 0};
    RichTextLiveEdit* mLive = nullptr;
};

// The attributes every character of every text shares; empty for no
// texts or texts without characters.
TextRunInfo commonFormatOf(const std::vector<RichText>& texts);
