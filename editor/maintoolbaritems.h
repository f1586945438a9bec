#pragma once

#include <QList>
#include <QString>

namespace kestrova {

// One item of the main command toolbar, added in this order when the editor window loads.
struct MainToolbarItem {
    enum Kind : int { Separator = 0, Button = 1 };
    Kind kind;
    QString key;     // empty for separators
    QString toolTip; // empty for separators
};

QList<MainToolbarItem> MainToolbarItems();

} // namespace kestrova
