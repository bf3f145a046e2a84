#include "dialogwidgets/NotebookTabs.h"

#include <dlfcn.h>

#include <wx/notebook.h>

namespace dialog_widgets {

int tabStripWidth(wxNotebook& book)
{
    // The toolkit's notebook lets its tabs scroll, and then asks for no
    // room for them. Its own measure of the strip is taken with scrolling
    // off (the toolkit's library is loaded by wx already; its headers are
    // no part of this build), and scrolling is put back as it was.
    using GetScrollable = int (*)(void* notebook);
    using SetScrollable = void (*)(void* notebook, int scrollable);
    using PreferredWidth = void (*)(void* widget, int* least, int* natural);
    static const auto getScrollable = reinterpret_cast<GetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_scrollable"));
    static const auto setScrollable = reinterpret_cast<SetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
    static const auto preferredWidth =
        reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    void* widget = book.GetHandle();
    if (getScrollable == nullptr || setScrollable == nullptr || preferredWidth == nullptr || widget == nullptr) {
        return 0;
    }
    const int scrollable = getScrollable(widget);
    setScrollable(widget, 0);
    int least = 0;
    int natural = 0;
    preferredWidth(widget, &least, &natural);
    setScrollable(widget, scrollable);
    return least > 0 ? least : 0;
}

} // namespace dialog_widgets
