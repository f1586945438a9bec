#pragma once

#include "editing/editcommands.h"
#include "storage/result.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QDir>
#include <QSize>
#include <QVariant>
#include <QWebEngineView>
#include <utility>
#include <vector>

namespace kestrova {

class EditorDialogs;

// The visual view: the page as a browser document in design mode, edited in place. The browser
// answers every question about the document later, so reading it back takes a callback; what is
// asked of a document still loading waits for the load.
class HtmlEditView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit HtmlEditView(EditorDialogs& dialogs, QWidget* parent = nullptr);
    ~HtmlEditView() override;

    // Replaces the document with this HTML text.
    void setDocumentHTML(const QString& html);
    // Replaces the document with the page in the file.
    void loadDocument(const QString& path);
    // The same, started by startPendingLoad or by the first use of the view, whichever comes
    // first: a hidden view waits while the view the user looks at loads.
    void loadDocumentLater(const QString& path);
    void startPendingLoad();
    using Written = std::function<void(const Result<void>& written)>;
    // Writes the document as HTML text to the file; `done` gets the failure with its reason
    // when it cannot, and the document counts as unedited only once it is written. A file the
    // unedited document was loaded from or written to, unchanged since, is left as it is.
    void saveDocument(const QString& path, Written done);
    // The document as HTML text, with its doctype; nothing when the browser does not answer.
    void readDocument(std::function<void(const std::optional<QString>& html)> done);
    // Whether the document holds edits made since it was last loaded or saved: at once when
    // nothing has reached the page since, else from the browser. A browser that does not answer
    // is taken to hold some, so nothing is let go unasked.
    void readModified(std::function<void(bool modified)> done);

    // The text of the page's body as a reader sees it.
    void readText(std::function<void(const QString& text)> done);
    // Runs a script that edits the document in the editor's script world; `then` gets its
    // result, or an invalid value when the browser does not answer.
    void evaluateEdit(const QString& script, std::function<void(const QVariant& result)> then);

    // Applies one editing command to the selection; with PromptUser the command first asks its
    // question (font, link, picture) and does nothing when the user cancels.
    void execCommand(int command, CommandOption option = CommandOption::Default);
    // Sets the page background (the document's bgColor) to this colour text.
    void setBackgroundColor(const QString& colorText);
    // Inserts an empty table at the caret and puts the caret in its first cell.
    void insertTable(int rows, int columns);

    // The language the page's root element names (its lang); empty when it names none.
    const QString& pageLanguage() const { return m_pageLanguage; }

    // Also while a load waits to start.
    bool isLoading() const { return m_loading; }

signals:
    void documentLoaded(bool ok);
    // The first edit since the document was loaded or saved.
    void edited();
    // The page's text changed: loaded anew, or edited and the typing paused.
    void textChanged();
    // The formatting where the caret stands, whenever it changes.
    void formatChanged(bool bold, bool italic, bool underline);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A file as it was when the document was loaded from it or written to it.
    struct FileStamp {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        static std::optional<FileStamp> of(const QString& path);
        bool operator==(const FileStamp&) const = default;
    };

    void writeDocument(const QString& path, Written done);
    void takeNote(const QString& note);
    // Runs `then` once the document has loaded: at once when it has.
    void whenLoaded(std::function<void()> then);
    // Runs a script in the editor's own script world; `then` gets its result, or an invalid
    // value when the browser does not answer in time.
    void evaluate(const QString& script, std::function<void(const QVariant& result)> then);
    void run(const QString& script);
    void chooseFont();
    void chooseLink();
    void chooseImage();
    // How the page names a file on this computer: relative to the page, so that the page keeps
    // working once uploaded. A file from outside the page's folder is copied into it first (into
    // `subfolder` of it, when given); `kind` names the file for the user. Nothing when no copy
    // was made.
    std::optional<QString> addressFromPage(QString file, const QString& subfolder,
                                           const QString& kind);
    // Copies a file into a folder of the page (asking before it replaces another file of its
    // name); the copy's path, or nothing when it was not made.
    std::optional<QString> copyIntoPageFolder(const QString& file, const QDir& folder,
                                              const QString& kind);
    // Writes the files of one inserted file into a folder of the page, asking once before any
    // other file of their names is replaced; false, the user told why, when they were not.
    bool writeIntoPageFolder(const QList<std::pair<QString, QByteArray>>& files, const QDir& folder,
                             const QString& kind);
    // Writes a picture's web sizes into the page's folder and inserts it, WebP sizes and all.
    void insertInWebSizes(const QString& file, const QString& subfolder);
    // Asks for the picture's text and inserts it.
    void insertPicture(const QString& source, QSize size, const QString& srcset);

    EditorDialogs& m_dialogs;
    // The page's profile, owned here: it must outlive the page.
    QWebEngineProfile* m_profile = nullptr;
    std::optional<FileStamp> m_heldBy;
    // Whether the document may hold edits its last load or write lacks: set by any input passed
    // on to the page, by every command run on it and by the page's note of an edit, and cleared
    // when a document is loaded or read for writing. While it is clear, the document is known
    // to be unedited without asking the browser.
    bool m_mayHoldEdits = false;
    bool m_loading = false;
    QString m_pendingLoad;
    // The language the page's root names (its lang), empty when it names none.
    QString m_pageLanguage;
    std::vector<std::function<void()>> m_afterLoad;
    // False once the view is destroyed: answers still arriving are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrova
