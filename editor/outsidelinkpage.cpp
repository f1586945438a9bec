/*
 * Keeps web and mail links out of the editor's views. A clicked link whose scheme is http, https,
 * ftp or mailto goes to the desktop instead. A request for a new window gets a throwaway page that
 * hands its first address to the desktop the same way and then deletes itself. Every other
 * navigation takes the base class's decision.
 */
#include "editor/outsidelinkpage.h"

#include <QDesktopServices>

namespace kestrova {

namespace {

// Stands in for the new window a link asks for: hands its first address to the desktop and goes.
class NewWindowCatcher final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (OutsideLinkPage::isOutsideAddress(url))
            QDesktopServices::openUrl(url);
        // deleteLater rather than delete, because the page is still inside its own call. Returning
        // false means the window never loads anything.
        deleteLater();
        return false;
    }
};

} // namespace

OutsideLinkPage::OutsideLinkPage(QObject* parent) : QWebEnginePage(parent) {}

OutsideLinkPage::OutsideLinkPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool OutsideLinkPage::isOutsideAddress(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    // Compared without case, so "HTTPS" also counts as outside.
    return schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

bool OutsideLinkPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                              bool isMainFrame) {
    if (type == NavigationTypeLinkClicked && isOutsideAddress(url)) {
        QDesktopServices::openUrl(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* OutsideLinkPage::createWindow(WebWindowType) {
    // Shares this page's profile and is owned by this page until it deletes itself.
    return new NewWindowCatcher(profile(), this);
}

} // namespace kestrova
