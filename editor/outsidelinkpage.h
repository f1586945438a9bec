#pragma once

#include <QWebEnginePage>

namespace kestrova {

// A page that keeps the editor's views on their own page: a clicked link to a web or mail address
// opens in the desktop's default program instead, and so does a link that asks for a new window.
class OutsideLinkPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit OutsideLinkPage(QObject* parent = nullptr);
    OutsideLinkPage(QWebEngineProfile* profile, QObject* parent);

    // Web and mail addresses; local pages stay inside the view.
    static bool isOutsideAddress(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

} // namespace kestrova
