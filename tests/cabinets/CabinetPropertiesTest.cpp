// The generic properties of cabinets: names, values read, setting and
// copying a selection.
#include <gtest/gtest.h>

#include <memory>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "foundation/GenProp.h"

namespace {

// A value of another type fails the expectation without ending the test; INT32_MIN then comes
// back, so getLong is not called on it and the caller's own comparison fails as well.
int32_t readCabinetLong(const cabinet& cab, int32_t index)
{
    GenProp value;
    cab.getGenericPropertyValue(index, value);
    EXPECT_EQ(value.getType(), gpLONG) << index;
    return value.getType() == gpLONG ? value.getLong() : INT32_MIN;
}

// A selection of the cabinet properties with the given ones checked.
struct CabinetSelection {
    TovelView view;
    // Built from the view, so the view has to stay declared above it: members are initialised in
    // the order of their declaration.
    edit controller{view};
    std::unique_ptr<GenPropList> list;
    explicit CabinetSelection(std::initializer_list<int> checked)
    {
        // Serves only to produce the list and is gone when the constructor ends, while the list
        // lives on in the unique_ptr, which takes ownership of the raw pointer.
        cabinet any;
        list.reset(any.getGenericPropertyList(controller));
        for (const int index : checked) {
            list->setChecked(size_t(index), true);
        }
    }
};

} // namespace

TEST(CabinetProperties, FiftyThreeNamesInTheirOrder)
{
    const std::vector<std::string> names = cabinet::getGenericPropertyNames();
    ASSERT_EQ(names.size(), 53u);
    const CabinetSelection selection({});
    ASSERT_EQ(selection.list->size(), 53u);
    // The position is the property's number in the get and set calls, so a name added in the
    // middle would shift the later ones.
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(selection.list->getEntry(i).name, names[i]) << i;
    }
    EXPECT_EQ(names[0], "Type* (Base Wall Soffit Etc.)");
    EXPECT_EQ(names[2], "Is a Corner Cabinet*");
    EXPECT_EQ(names[17], "Back Toe Area Present");
    EXPECT_EQ(names[22], "Door Style (Plain Framed Library)");
    EXPECT_EQ(names[32], "Has Appliance or Sink*");
    EXPECT_EQ(names[44], "Handle Down From Door Top For Base - Up From Bottom For Wall");
    EXPECT_EQ(names[46], "Set of Moldings");
    EXPECT_EQ(names[52], "Flat Corner Width");
}

TEST(CabinetProperties, ValuesReadAsTheTableSays)
{
    CabinetFloor doc;
    cabinet cab(cabinet::kBase, doc.info);
    // Door styles read as their complement without a library door.
    struct Style {
        int32_t style;
        int32_t reads;
    };
    for (const Style s : {Style{0, -1}, Style{1, -2}, Style{2, -3}}) {
        cab.setDoorStyle(s.style);
        EXPECT_EQ(readCabinetLong(cab, 22), s.reads) << s.style;
    }
    cab.setCorner(true);
    cab.setCornerSize(12.4F);
    // The float size is read as a whole number: 12.4 gives 12.
    EXPECT_EQ(readCabinetLong(cab, 2), 12);
    EXPECT_EQ(readCabinetLong(cab, 47), -1);
    // Two bits are set and one is cleared with the others left alone; the flags read below as 1 or
    // 0, not as their masks.
    cab.setCabinetFlags((cab.getCabinetFlags() | 0x200000 | 0x80) & ~0x1U);
    EXPECT_EQ(readCabinetLong(cab, 17), 1);
    EXPECT_EQ(readCabinetLong(cab, 10), 1);
    EXPECT_EQ(readCabinetLong(cab, 11), 0);
    cab.setPullKind(1, 3);
    EXPECT_EQ(readCabinetLong(cab, 41), ~3);
    cab.setTopHeight(36 * 16);
    cab.setBottomHeight(4 * 16);
    // Property 6 is the height from bottom to top, not the top itself: 576 - 64 = 512, which is 32
    // * 16.
    EXPECT_EQ(readCabinetLong(cab, 6), 32 * 16);
    EXPECT_EQ(readCabinetLong(cab, 7), 4 * 16);

    testing_support::ReportWatch watch;
    GenProp value;
    // Filled beforehand so that gpNONE below proves the call resets the value. Index 53 is one
    // past the last property, 52.
    value.setLong(7);
    cab.getGenericPropertyValue(53, value);
    EXPECT_EQ(value.getType(), gpNONE);
    EXPECT_EQ(watch.count("false"), 1);
}

TEST(CabinetProperties, StarredPropertiesOtherThanKindAndClassAreNotSet)
{
    CabinetFloor doc;
    cabinet cab(cabinet::kBase, doc.info);
    GenProp value;
    // Neither the corner flag nor the corner size may take the 12.
    value.setLong(12);
    cab.setGenericPropertyValue(2, value);
    EXPECT_FALSE(cab.isCorner());
    EXPECT_FLOAT_EQ(cab.getCornerSize(), 0.0F);
    value.setLong(2);
    cab.setGenericPropertyValue(0, value);
    EXPECT_EQ(cab.getKind(), cabinet::kWall);
    value.setLong(5);
    cab.setGenericPropertyValue(6, value);
    // Setting the height measures from the bottom, so the top ends up 5 above it.
    EXPECT_EQ(cab.getTopHeight(), cab.getBottomHeight() + 5);
    value.setLong(1);
    cab.setGenericPropertyValue(29, value);
    EXPECT_TRUE(cab.hasOption(cabinet::kDoorsInset));
}

TEST(CabinetProperties, CopyingTheKindNeverTurnsABaseWallOrFullHeightCabinetIntoAnother)
{
    CabinetFloor doc;
    cabinet base(cabinet::kBase, doc.info);
    const int32_t width = base.getWidth();
    cabinet wall(cabinet::kWall, doc.info);
    wall.setWidth(width + 160);
    CabinetSelection kindAndWidth({0, 4});
    // The refusal covers the whole selection: the width is checked too and differs by 160, yet it
    // stays as it was.
    EXPECT_FALSE(base.copyGenericProperties(*kindAndWidth.list, &wall));
    EXPECT_EQ(base.getKind(), cabinet::kBase);
    EXPECT_EQ(base.getWidth(), width);
    // From a soffit it goes ahead: the base cabinet becomes a soffit.
    cabinet soffit(cabinet::kSoffit, doc.info);
    soffit.setWidth(width + 320);
    EXPECT_TRUE(base.copyGenericProperties(*kindAndWidth.list, &soffit));
    EXPECT_EQ(base.getKind(), cabinet::kSoffit);
    EXPECT_EQ(base.getWidth(), width + 320);
    // Only what is selected is copied.
    cabinet other(cabinet::kBase, doc.info);
    // A height outside the selection, which has to survive the copy of the width.
    other.setBottomHeight(100);
    CabinetSelection widthOnly({4});
    EXPECT_TRUE(other.copyGenericProperties(*widthOnly.list, &soffit));
    EXPECT_EQ(other.getWidth(), width + 320);
    EXPECT_EQ(other.getBottomHeight(), 100);
    // The source here is the floor rather than a cabinet, so nothing is copied and the call
    // returns false.
    EXPECT_FALSE(other.copyGenericProperties(*widthOnly.list, doc.floor));
}
