#pragma once

#include <QCoreApplication>
#include <QString>

namespace kestrova::maker {

// The maker's addresses and promotional texts, in one place so that every window and command
// shows the same values.

// The page the preview shows at start-up: a welcome page bundled with the program, so the
// program works offline, in the language the program is shown in.
inline QString startPage() {
    return QCoreApplication::translate("kestrova::maker", "qrc:/kestrova/editor/welcome.htm",
                                       "the welcome page of this language among the program's "
                                       "resources, e.g. welcome_de.htm");
}

inline QString siteName() {
    return QStringLiteral("Kestrova Software");
}
inline QString homePage() {
    return QStringLiteral("https://kestrova.example");
}

inline QString promotePage() {
    return QStringLiteral("https://kestrova.example/sitebuilder");
}
inline QString promoteText() {
    return QCoreApplication::translate("kestrova::maker",
                                       "Kestrova Site Builder: build a whole product web site");
}

inline QString morePage() {
    return QStringLiteral("https://kestrova.example/products");
}
inline QString moreText() {
    return QCoreApplication::translate("kestrova::maker", "More software from Kestrova Software");
}

// The wizard's last step: a heading and a short description for each promoted product.
inline QString promoteHeading() {
    return QCoreApplication::translate("kestrova::maker", "Kestrova Site Builder");
}
inline QString promoteDescription() {
    return QCoreApplication::translate(
        "kestrova::maker", "Grow this sales page into a whole product web site: news, screenshots, "
                           "downloads and support pages, all from the same project.");
}
inline QString moreHeading() {
    return QCoreApplication::translate("kestrova::maker", "More from Kestrova Software");
}
inline QString moreDescription() {
    return QCoreApplication::translate(
        "kestrova::maker", "Small, careful tools for independent software vendors: release notes, "
                           "licence keys and mailing lists without the busywork.");
}

} // namespace kestrova::maker
