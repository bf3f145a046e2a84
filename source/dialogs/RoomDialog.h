#pragma once
// The room specification dialog: the object dialog over the rooms with the
// "Deck" page in front, which only a deck room can edit.
#include <memory>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "foundation/Location2.h"

class DeckPanel;
class room;

class RoomDialog : public attributesDlg {
public:
    RoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
               const Location2& location);
    ~RoomDialog() override;

    void setCurrentPage(int page) override;
    DeckPanel& getDeckPanel() const { return *mDeck; }

private:
    room& mRoom;
    std::shared_ptr<DeckPanel> mDeck;
    Location2 mLocation;
};

// Opens the dialog on the room (and the other rooms of the selection) and
// answers its result.
int openRoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                   const Location2& location);
