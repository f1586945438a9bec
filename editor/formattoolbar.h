#pragma once

#include <QToolBar>

class QToolButton;

namespace kestrova {

// The formatting toolbar: twenty picture buttons in seven groups, told apart by key. The picture
// button's menu holds the choice of where pictures from elsewhere are copied. Each tooltip names
// the keys of its command; the keyboard reaches the bar as one stop of the Tab chain and moves
// along it with the arrow keys.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPictureFolderChoice();
    void takeKeyboard();
    QList<QToolButton*> toolButtons() const;
};

} // namespace kestrova
