#pragma once

#include <QToolBar>

namespace kestrova {

// The formatting toolbar: twenty picture buttons in seven groups, told apart by key. The picture
// button's menu holds the choice of where pictures from elsewhere are copied.
class FormatToolbar final : public QToolBar {
    Q_OBJECT
public:
    explicit FormatToolbar(QWidget* parent = nullptr);

    // The button with this key, for the window's tests and for look-ups.
    QAction* button(const QString& key) const;
    // Shows bold, italic and underline pressed where the caret's text has them.
    void showFormat(bool bold, bool italic, bool underline);

signals:
    void buttonClick(const QString& key);

private:
    void addPictureFolderChoice();
};

} // namespace kestrova
