/*
 * Lists the main toolbar's items in the order they are added. The file buttons come first, then
 * the page buttons, then the two buttons whose tips come from the maker settings, then help.
 * Separators stand between the groups and after the last one. The other tips are translated in the
 * "kestrova::MainToolbarItems" context each time the list is built.
 */
#include "editor/maintoolbaritems.h"

#include "widgets/makersettings.h"

#include <QCoreApplication>

namespace kestrova {

QList<MainToolbarItem> MainToolbarItems() {
    using enum MainToolbarItem::Kind;
    // Separators carry an empty key and tip, as the struct's fields require.
    return {
        {Button, QStringLiteral("new"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Start with a new file")},
        {Button, QStringLiteral("open"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Open an old html file")},
        {Button, QStringLiteral("save"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Save this file")},
        {Separator, {}, {}},
        {Button, QStringLiteral("wizard"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Wizard")},
        {Button, QStringLiteral("preview"),
         QCoreApplication::translate("kestrova::MainToolbarItems",
                                     "Preview this page in a browser")},
        {Button, QStringLiteral("upload"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Upload to a server")},
        {Separator, {}, {}},
        {Button, QStringLiteral("promote"), maker::promoteText()},
        {Button, QStringLiteral("more"), maker::moreText()},
        {Separator, {}, {}},
        {Button, QStringLiteral("help"),
         QCoreApplication::translate("kestrova::MainToolbarItems", "Get help on using Kestrova")},
        {Separator, {}, {}},
    };
}

} // namespace kestrova
