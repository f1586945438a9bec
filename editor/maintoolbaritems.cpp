#include "editor/maintoolbaritems.h"

#include "widgets/makersettings.h"

namespace kestrova {

const QList<MainToolbarItem>& MainToolbarItems() {
    using enum MainToolbarItem::Kind;
    static const QList<MainToolbarItem> items = {
        {Button, QStringLiteral("new"), QStringLiteral("Start with a new file")},
        {Button, QStringLiteral("open"), QStringLiteral("Open an old html file")},
        {Button, QStringLiteral("save"), QStringLiteral("Save this file")},
        {Separator, {}, {}},
        {Button, QStringLiteral("wizard"), QStringLiteral("Wizard")},
        {Button, QStringLiteral("preview"), QStringLiteral("Preview this page in a browser")},
        {Button, QStringLiteral("upload"), QStringLiteral("Upload to a server")},
        {Separator, {}, {}},
        {Button, QStringLiteral("promote"), maker::promoteText()},
        {Button, QStringLiteral("more"), maker::moreText()},
        {Separator, {}, {}},
        {Button, QStringLiteral("help"), QStringLiteral("Get help on using Kestrova")},
        {Separator, {}, {}},
    };
    return items;
}

} // namespace kestrova
