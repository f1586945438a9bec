/*
 * Builds the formatting toolbar from the shared button list. Each button gets an icon, a
 * translated name and a tooltip with its keys, and pressing one emits buttonClick with its key.
 * Only link, picture and table own their shortcuts here; the other keys are named in the tooltips
 * but left to the page. The picture button carries a menu of two picture settings saved straight
 * to UserSettings. Once all buttons exist, an event filter on each gives keyboard users one Tab
 * stop and arrow-key movement along the bar.
 */
#include "editor/formattoolbar.h"

#include "editing/editcommands.h"
#include "editor/keystext.h"
#include "widgets/usersettings.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace kestrova {

namespace {

// What each button is called for screen readers and in its tooltip.
QString buttonName(const QString& key) {
    // The names are marked with QT_TRANSLATE_NOOP in FormatToolbar's context and translated only
    // when looked up, so the translation in force at call time is used.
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

// The keys of a button's command. The page's own editing keys (bold, the clipboard, undo) are
// the visual view's; the toolbar's own commands have keys of their own here.
QKeySequence buttonKeys(const QString& key) {
    // A key not listed here, such as the alignment or list buttons, gets an empty key sequence.
    static const QHash<QString, QKeySequence> keys = {
        {QStringLiteral("bold"), QKeySequence::Bold},
        {QStringLiteral("italic"), QKeySequence::Italic},
        {QStringLiteral("underline"), QKeySequence::Underline},
        {QStringLiteral("cut"), QKeySequence::Cut},
        {QStringLiteral("copy"), QKeySequence::Copy},
        {QStringLiteral("paste"), QKeySequence::Paste},
        {QStringLiteral("undo"), QKeySequence::Undo},
        {QStringLiteral("redo"), QKeySequence::Redo},
        {QStringLiteral("link"), QKeySequence(Qt::CTRL | Qt::Key_K)},
        {QStringLiteral("image"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {QStringLiteral("table"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
    };
    return keys.value(key);
}

// Commands the page does not take keys for itself: their keys belong to the toolbar.
bool ownKeys(const QString& key) {
    // Only these three get a QAction shortcut. For the others the key is only named in the
    // tooltip, since the page handles it.
    return key == QLatin1String("link") || key == QLatin1String("image") ||
           key == QLatin1String("table");
}

} // namespace

FormatToolbar::FormatToolbar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tBarStd"));
    setWindowTitle(tr("Formatting"));
    setAccessibleName(windowTitle());
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    const QList<FormatButton>& buttons = FormatButtons();
    qsizetype next = 0;
    // FormatButtonGroups gives the group sizes in order, and next runs on across groups through
    // the one flat list. Groups of 3 then 2 take buttons 0–2 and 3–4, with a separator before
    // every group but the first.
    for (const int groupSize : FormatButtonGroups()) {
        if (next > 0)
            addSeparator();
        for (int i = 0; i < groupSize; ++i, ++next) {
            const QString key = buttons.at(next).key;
            QAction* action = addAction(
                QIcon(QStringLiteral(":/kestrova/editor/icons/%1.svg").arg(key)), buttonName(key));
            // The object name is the key, which is what button() looks the action up by.
            action->setObjectName(key);
            action->setToolTip(WithKeys(buttonName(key), buttonKeys(key)));
            if (ownKeys(key))
                action->setShortcut(buttonKeys(key));
            // Only bold, italic and underline stay pressed; showFormat sets them from the caret's
            // text.
            action->setCheckable(key == QLatin1String("bold") || key == QLatin1String("italic") ||
                                 key == QLatin1String("underline"));
            // A key runs a command only where the buttons may be pressed: in the visual view.
            connect(action, &QAction::triggered, this, [this, key] {
                if (isEnabled())
                    emit buttonClick(key);
            });
        }
    }
    // The menu is added and the keyboard taken only after every button exists, so each tool button
    // gets the filter and the first gets the Tab stop.
    addPictureFolderChoice();
    takeKeyboard();
}

// One stop of the Tab chain: the button the keyboard is at; the arrow keys, Home and End move it,
// Return and Enter press it, and Down opens the menu of a button that has one.
void FormatToolbar::takeKeyboard() {
    // Only the first button starts as a Tab stop. eventFilter moves the stop to whichever button
    // the arrows reach, so Tab comes back to that button.
    const QList<QToolButton*> buttons = toolButtons();
    for (QToolButton* button : buttons) {
        button->setFocusPolicy(button == buttons.first() ? Qt::TabFocus : Qt::NoFocus);
        button->installEventFilter(this);
    }
}

// Separators have widgets too, but not tool buttons, so the cast leaves them out and the arrows
// skip over them.
QList<QToolButton*> FormatToolbar::toolButtons() const {
    QList<QToolButton*> buttons;
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            buttons.append(button);
    return buttons;
}

// Handles only key presses on the bar's buttons. Left on the first button or Right on the last
// gives an index outside the list, so the key is swallowed and focus stays. Down is swallowed even
// on a button with no menu; a menu opens just below its button.
bool FormatToolbar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QToolBar::eventFilter(watched, event);
    const QList<QToolButton*> buttons = toolButtons();
    const qsizetype at = buttons.indexOf(button);
    qsizetype to = at;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = buttons.size() - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button->click();
        return true;
    case Qt::Key_Down:
        if (QMenu* menu = button->menu())
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        return true;
    default:
        return QToolBar::eventFilter(watched, event);
    }
    if (to < 0 || to >= buttons.size())
        return true;
    // The Tab stop moves with the focus, so exactly one button stays in the Tab chain.
    button->setFocusPolicy(Qt::NoFocus);
    buttons[to]->setFocusPolicy(Qt::TabFocus);
    buttons[to]->setFocus(Qt::TabFocusReason);
    return true;
}

// Where pictures from elsewhere go, and whether they go in web sizes, is chosen at the picture
// button itself, in its arrow's menu.
void FormatToolbar::addPictureFolderChoice() {
    QAction* picture = button(QStringLiteral("image"));
    auto* menu = new QMenu(this);
    QAction* inSubfolder = menu->addAction(tr("Put Copied Pictures in the Page's images Folder"));
    inSubfolder->setObjectName(QStringLiteral("picturesInImagesFolder"));
    inSubfolder->setToolTip(
        tr("A picture from outside the page's folder is copied beside the "
           "page; ticked, into a folder named images beside the page instead."));
    menu->setToolTipsVisible(true);
    inSubfolder->setCheckable(true);
    // Each tick is set from the settings before its toggled connection is made, so setting it does
    // not write the value back. Every later toggle saves at once.
    inSubfolder->setChecked(UserSettings().picturesInImagesFolder());
    connect(inSubfolder, &QAction::toggled, this,
            [](bool checked) { UserSettings().setPicturesInImagesFolder(checked); });
    QAction* asItIs = menu->addAction(tr("Keep the Picture as It Is"));
    asItIs->setObjectName(QStringLiteral("keepPicturesAsTheyAre"));
    asItIs->setToolTip(tr("An inserted photo or screenshot goes online in the sizes screens "
                          "need, as WebP, upright and without its camera data (such as where it "
                          "was taken); ticked, the picture file goes as it is."));
    asItIs->setCheckable(true);
    asItIs->setChecked(UserSettings().keepPicturesAsTheyAre());
    connect(asItIs, &QAction::toggled, this,
            [](bool checked) { UserSettings().setKeepPicturesAsTheyAre(checked); });
    picture->setMenu(menu);
    // MenuButtonPopup splits the picture button: its face still inserts a picture, and its arrow
    // opens this menu.
    if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(picture)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
}

// setChecked emits toggled but not triggered, so showing the format never emits buttonClick.
void FormatToolbar::showFormat(bool bold, bool italic, bool underline) {
    button(QStringLiteral("bold"))->setChecked(bold);
    button(QStringLiteral("italic"))->setChecked(italic);
    button(QStringLiteral("underline"))->setChecked(underline);
}

QAction* FormatToolbar::button(const QString& key) const {
    // Only direct children are searched: the toolbar's own actions, not the picture menu's, which
    // belong to the menu.
    return findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

} // namespace kestrova
