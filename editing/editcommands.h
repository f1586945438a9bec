#pragma once

#include <QString>

namespace kestrova {

// The editing commands of the visual view, numbered as the page editor's commands have always
// been numbered (the numbers travel between the toolbar and the view).
enum EditCommand : int {
    DECMD_BOLD = 5000,
    DECMD_COPY = 5002,
    DECMD_CUT = 5003,
    DECMD_FONT = 5009,
    DECMD_HYPERLINK = 5016,
    DECMD_IMAGE = 5017,
    DECMD_INDENT = 5018,
    DECMD_ITALIC = 5023,
    DECMD_JUSTIFYCENTER = 5024,
    DECMD_JUSTIFYLEFT = 5025,
    DECMD_JUSTIFYRIGHT = 5026,
    DECMD_ORDERLIST = 5030,
    DECMD_OUTDENT = 5031,
    DECMD_PASTE = 5032,
    DECMD_REDO = 5033,
    DECMD_UNDERLINE = 5048,
    DECMD_UNDO = 5049,
    DECMD_UNORDERLIST = 5051,
};

// How a command runs: the view's default, or with the view's own dialog for the command.
enum class CommandOption : int { Default = 0, PromptUser = 1 };

// The browser editing command that carries out a command without a dialog; empty for commands
// that need one (font, hyperlink, image) and for unknown numbers.
QString ExecCommandName(int command);

// A colour 0x00BBGGRR as the page background text: six upper-case hex digits, red first.
QString BackgroundColorText(int bgr);

// One button of the formatting toolbar and what it sends to the visual view. `command` is 0 for
// the two buttons that act by themselves ("backcolor", "table").
struct FormatButton {
    QString key;
    int command;
    CommandOption option;
};

// The formatting buttons in toolbar order; `FormatButtonGroups` gives how many buttons each group
// holds (a separator stands between groups).
const QList<FormatButton>& FormatButtons();
const QList<int>& FormatButtonGroups();

// The button with this key, or nullptr.
const FormatButton* FindFormatButton(const QString& key);

} // namespace kestrova
