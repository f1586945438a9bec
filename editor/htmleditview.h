#pragma once

#include "editor/editcommands.h"

#include <QVariant>
#include <QWebEngineView>

namespace kestrova {

class EditorDialogs;

// The visual view: the page as a browser document in design mode, edited in place. Reading the
// document back waits for the browser in a local event loop, so callers get the text at once.
class HtmlEditView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit HtmlEditView(EditorDialogs& dialogs, QWidget* parent = nullptr);

    // Replaces the document with this HTML text.
    void setDocumentHTML(const QString& html);
    // Replaces the document with the page in the file.
    void loadDocument(const QString& path);
    // The same, started by startPendingLoad or by the first use of the view, whichever comes
    // first: a hidden view waits while the view the user looks at loads.
    void loadDocumentLater(const QString& path);
    void startPendingLoad();
    // Writes the document as HTML text to the file. False, with the reason, when it cannot.
    bool saveDocument(const QString& path, QString* error);
    // The document as HTML text, with its doctype; empty when it cannot be read.
    QString documentHtml();

    // Applies one editing command to the selection; with PromptUser the command first asks its
    // question (font, link, picture) and does nothing when the user cancels.
    void execCommand(int command, CommandOption option = CommandOption::Default);
    // Sets the page background (the document's bgColor) to this colour text.
    bool setBackgroundColor(const QString& colorText);
    // Inserts an empty table at the caret and puts the caret in its first cell.
    void insertTable(int rows, int columns);

    // Whether the document holds edits made since it was last loaded or saved.
    bool isModified();
    // Also while a load waits to start.
    bool isLoading() const { return m_loading; }

signals:
    void documentLoaded(bool ok);
    // The first edit since the document was loaded or saved.
    void edited();
    // The formatting where the caret stands, whenever it changes.
    void formatChanged(bool bold, bool italic, bool underline);

private:
    void takeNote(const QString& note);
    // Runs a script in the editor's own script world and returns its result.
    QVariant evaluate(const QString& script);
    void waitForLoad();
    void run(const QString& script);
    void chooseFont();
    void chooseLink();
    void chooseImage();

    EditorDialogs& m_dialogs;
    bool m_loading = false;
    QString m_pendingLoad;
};

} // namespace kestrova
