/*
 * Owns line styles by index and stores them as a counted list. Construction and reading both end
 * in ensureDefaultStyle, which leaves at least one entry and no null ones; write depends on that,
 * since it calls each entry unchecked.
 */
#include "draw/LineStyleTable.h"

#include "document/baseIOStream.h"
#include "draw/lineStyle.h"
#include "model/TaggedObjectStream.h"

LineStyleTable::LineStyleTable()
{
    ensureDefaultStyle();
}

// Defined here because unique_ptr needs the complete lineStyle to delete it.
LineStyleTable::~LineStyleTable() = default;

lineStyle* LineStyleTable::getStyle(int32_t i) const
{
    if (i < 0 || i >= size()) {
        return nullptr;
    }
    return mStyles[static_cast<size_t>(i)].get();
}

int32_t LineStyleTable::addStyle(std::unique_ptr<lineStyle> style)
{
    mStyles.push_back(std::move(style));
    return size() - 1;
}

void LineStyleTable::ensureDefaultStyle()
{
    if (mStyles.empty()) {
        mStyles.push_back(std::make_unique<lineStyle>());
    }
    for (auto& style : mStyles) {
        if (!style) {
            style = std::make_unique<lineStyle>();
        }
    }
}

void LineStyleTable::write(baseIOStream& stream) const
{
    stream.writeInt32(size());
    for (const auto& style : mStyles) {
        style->writeObject(stream);
    }
}

void LineStyleTable::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    // A tagged object takes at least its type.
    stream.checkCount(count, 2);
    // Read into a local list, so an exception part way leaves the present styles in place.
    std::vector<std::unique_ptr<lineStyle>> styles;
    for (int32_t i = 0; i < count; ++i) {
        styles.emplace_back(readTypedObject<lineStyle>(stream));
    }
    mStyles = std::move(styles);
    ensureDefaultStyle();
}
