#include "foundation/HotKeyCommandTable.h"

HotKeyCommandTable& getHotKeyCommandTable()
{
    static HotKeyCommandTable table;
    return table;
}
