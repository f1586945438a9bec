#include "editor/formattoolbar.h"

#include "editing/editcommands.h"
#include "widgets/usersettings.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace kestrova {

namespace {

// What each button is called for screen readers and in its tooltip.
QString buttonName(const QString& key) {
    static const QHash<QString, const char*> names = {
        {QStringLiteral("bold"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Bold")},
        {QStringLiteral("italic"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Italic")},
        {QStringLiteral("underline"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Underline")},
        {QStringLiteral("left"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Align Left")},
        {QStringLiteral("center"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Centre")},
        {QStringLiteral("right"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Align Right")},
        {QStringLiteral("cut"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Cut")},
        {QStringLiteral("copy"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Copy")},
        {QStringLiteral("paste"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Paste")},
        {QStringLiteral("numbullet"),
         QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Numbered List")},
        {QStringLiteral("bullet"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Bulleted List")},
        {QStringLiteral("indentleft"),
         QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Decrease Indent")},
        {QStringLiteral("indentright"),
         QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Increase Indent")},
        {QStringLiteral("textcolor"),
         QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Font and Text Colour")},
        {QStringLiteral("backcolor"),
         QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Page Background Colour")},
        {QStringLiteral("link"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Hyperlink")},
        {QStringLiteral("image"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Picture")},
        {QStringLiteral("table"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Table")},
        {QStringLiteral("undo"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Undo")},
        {QStringLiteral("redo"), QT_TRANSLATE_NOOP("kestrova::FormatToolbar", "Redo")},
    };
    return FormatToolbar::tr(names.value(key));
}

} // namespace

FormatToolbar::FormatToolbar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tBarStd"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    const QList<FormatButton>& buttons = FormatButtons();
    qsizetype next = 0;
    for (const int groupSize : FormatButtonGroups()) {
        if (next > 0)
            addSeparator();
        for (int i = 0; i < groupSize; ++i, ++next) {
            const QString key = buttons.at(next).key;
            QAction* action = addAction(
                QIcon(QStringLiteral(":/kestrova/editor/icons/%1.svg").arg(key)), buttonName(key));
            action->setObjectName(key);
            action->setCheckable(key == QLatin1String("bold") || key == QLatin1String("italic") ||
                                 key == QLatin1String("underline"));
            connect(action, &QAction::triggered, this, [this, key] { emit buttonClick(key); });
        }
    }
    addPictureFolderChoice();
}

// Where pictures from elsewhere go is chosen at the picture button itself, in its arrow's menu.
void FormatToolbar::addPictureFolderChoice() {
    QAction* picture = button(QStringLiteral("image"));
    auto* menu = new QMenu(this);
    QAction* inSubfolder = menu->addAction(tr("Put Copied Pictures in the Page's images Folder"));
    inSubfolder->setObjectName(QStringLiteral("picturesInImagesFolder"));
    inSubfolder->setToolTip(QStringLiteral(
        "A picture from outside the page's folder is copied beside the page; ticked, into a "
        "folder named images beside the page instead."));
    menu->setToolTipsVisible(true);
    inSubfolder->setCheckable(true);
    inSubfolder->setChecked(UserSettings().picturesInImagesFolder());
    connect(inSubfolder, &QAction::toggled, this,
            [](bool checked) { UserSettings().setPicturesInImagesFolder(checked); });
    picture->setMenu(menu);
    if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(picture)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
}

void FormatToolbar::showFormat(bool bold, bool italic, bool underline) {
    button(QStringLiteral("bold"))->setChecked(bold);
    button(QStringLiteral("italic"))->setChecked(italic);
    button(QStringLiteral("underline"))->setChecked(underline);
}

QAction* FormatToolbar::button(const QString& key) const {
    return findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace kestrova
