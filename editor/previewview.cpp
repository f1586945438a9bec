#include "editor/previewview.h"

#include "editor/outsidelinkpage.h"

#include <QWebEngineSettings>

namespace kestrova {

PreviewView::PreviewView(QWidget* parent) : QWebEngineView(parent) {
    setPage(new OutsideLinkPage(this));
    // Pages are written as UTF-8; one without a declared encoding is read as UTF-8 too.
    settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
}

void PreviewView::navigate(const QUrl& address) {
    setUrl(address);
}

void PreviewView::stopLoading() {
    stop();
}

} // namespace kestrova
