#include "dialogs/RoomDialog.h"

#include "dialogs/DeckPanel.h"
#include "edit/edit.h"
#include "rooms/room.h"

RoomDialog::RoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                       const Location2& location)
    : attributesDlg(objects, false, view, owner, 0, -1, -1), mRoom(edited), mLocation(location)
{
    mDeck = std::make_shared<DeckPanel>(this, objects);
    addPanel(mDeck);
}

RoomDialog::~RoomDialog() = default;

void RoomDialog::setCurrentPage(int page)
{
    attributesDlg::setCurrentPage(page);
    // The deck page edits only a deck room's values.
    mDeck->enable(mRoom.getRoomType() == RoomType::kDeck);
}

int openRoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                   const Location2& location)
{
    RoomDialog dialog(edited, std::move(objects), view, owner, location);
    return dialog.doModal();
}

int32_t room::openDialog(edit& context)
{
    if (context.isSuppressUpdates()) {
        return 0;
    }
    return openRoomDialog(*this, getDialogSelection(context), &context.getView(), nullptr, context.getPickPoint());
}
