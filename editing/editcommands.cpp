/*
 * Maps the visual view's edit command numbers to browser editing command names, renders a colour
 * as page background text, and holds the formatting toolbar's buttons in toolbar order, with a
 * group-size list for the separators and a lookup by key. The button list and the group sizes must
 * stay in step.
 */
#include "editing/editcommands.h"

#include <QList>

namespace kestrova {

QString ExecCommandName(int command) {
    switch (command) {
    case DECMD_BOLD:
        return QStringLiteral("bold");
    case DECMD_COPY:
        return QStringLiteral("copy");
    case DECMD_CUT:
        return QStringLiteral("cut");
    case DECMD_INDENT:
        return QStringLiteral("indent");
    case DECMD_ITALIC:
        return QStringLiteral("italic");
    case DECMD_JUSTIFYCENTER:
        return QStringLiteral("justifyCenter");
    case DECMD_JUSTIFYLEFT:
        return QStringLiteral("justifyLeft");
    case DECMD_JUSTIFYRIGHT:
        return QStringLiteral("justifyRight");
    case DECMD_ORDERLIST:
        return QStringLiteral("insertOrderedList");
    case DECMD_OUTDENT:
        return QStringLiteral("outdent");
    case DECMD_PASTE:
        return QStringLiteral("paste");
    case DECMD_REDO:
        return QStringLiteral("redo");
    case DECMD_UNDERLINE:
        return QStringLiteral("underline");
    case DECMD_UNDO:
        return QStringLiteral("undo");
    case DECMD_UNORDERLIST:
        return QStringLiteral("insertUnorderedList");
    // This covers DECMD_FONT, DECMD_HYPERLINK and DECMD_IMAGE as well as unknown numbers; all of
    // them return an empty string.
    default:
        return {};
    }
}

QString BackgroundColorText(int bgr) {
    // The masks ignore the top byte. Example: 0x0000FF0A gives red 0x0A, green 0xFF and blue 0x00,
    // which becomes "0AFF00". Each value is zero-padded to two hex digits, and toUpper turns a-f
    // into A-F.
    const int red = bgr & 0xFF;
    const int green = (bgr >> 8) & 0xFF;
    const int blue = (bgr >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(red, 2, 16, QChar(u'0'))
        .arg(green, 2, 16, QChar(u'0'))
        .arg(blue, 2, 16, QChar(u'0'))
        .toUpper();
}

const QList<FormatButton>& FormatButtons() {
    using enum CommandOption;
    // The list is built once, on the first call, and lives for the rest of the program, so the
    // pointers that FindFormatButton returns into it stay valid.
    static const QList<FormatButton> buttons = {
        {QStringLiteral("bold"), DECMD_BOLD, Default},
        {QStringLiteral("italic"), DECMD_ITALIC, Default},
        {QStringLiteral("underline"), DECMD_UNDERLINE, Default},
        {QStringLiteral("left"), DECMD_JUSTIFYLEFT, Default},
        {QStringLiteral("center"), DECMD_JUSTIFYCENTER, Default},
        {QStringLiteral("right"), DECMD_JUSTIFYRIGHT, Default},
        {QStringLiteral("cut"), DECMD_CUT, Default},
        {QStringLiteral("copy"), DECMD_COPY, Default},
        {QStringLiteral("paste"), DECMD_PASTE, Default},
        {QStringLiteral("numbullet"), DECMD_ORDERLIST, Default},
        {QStringLiteral("bullet"), DECMD_UNORDERLIST, Default},
        {QStringLiteral("indentleft"), DECMD_OUTDENT, Default},
        {QStringLiteral("indentright"), DECMD_INDENT, Default},
        {QStringLiteral("textcolor"), DECMD_FONT, PromptUser},
        {QStringLiteral("backcolor"), 0, Default},
        {QStringLiteral("link"), DECMD_HYPERLINK, PromptUser},
        {QStringLiteral("image"), DECMD_IMAGE, PromptUser},
        {QStringLiteral("table"), 0, Default},
        {QStringLiteral("undo"), DECMD_UNDO, Default},
        {QStringLiteral("redo"), DECMD_REDO, Default},
    };
    return buttons;
}

const QList<int>& FormatButtonGroups() {
    // These sizes sum to 20, which is the number of entries in FormatButtons. Adding or removing a
    // button means changing one of these counts too.
    static const QList<int> groups = {3, 3, 3, 4, 2, 3, 2};
    return groups;
}

// This is a linear scan, and the first key that matches wins. The keys in the list are all
// distinct.
const FormatButton* FindFormatButton(const QString& key) {
    for (const FormatButton& button : FormatButtons()) {
        if (button.key == key)
            return &button;
    }
    return nullptr;
}

} // namespace kestrova
