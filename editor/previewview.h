#pragma once

#include <QWebEngineView>

namespace kestrova {

// The page preview: a read-only browser view.
class PreviewView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    void navigate(const QUrl& address);
    void stopLoading();
};

} // namespace kestrova
