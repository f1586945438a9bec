#include "editor/htmleditview.h"

#include "editor/editordialogs.h"
#include "editor/enginespelling.h"
#include "editor/outsidelinkpage.h"
#include "pictures/pictureheader.h"
#include "pictures/webpicture.h"
#include "storage/atomicfile.h"
#include "storage/inistore.h"
#include "widgets/spellchecker.h"
#include "widgets/spellingbox.h"
#include "widgets/usersettings.h"

#include <functional>
#include <memory>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <utility>

namespace kestrova {

namespace {

constexpr quint32 kEditorWorld = QWebEngineScript::ApplicationWorld;
// A browser that does not answer within this time has failed; the caller gets no result.
constexpr int kScriptTimeoutMs = 15000;

// Switches every document into design mode and notes each edit. It runs in the editor's own script
// world, so the page's scripts neither see nor change the note.
// The first edit after a load or a save is told to the window through the console, which the
// editing page reads.
// The formatting where the caret stands goes the same way whenever it changes, so the toolbar
// can show it. Tab and Shift+Tab in a table move between its cells; Tab in the last cell adds a
// row.
const char* const kEditingScript = R"(
document.designMode = 'on';
window.kestrovaEdited = false;
window.kestrovaNoteEdit = function () {
    if (!window.kestrovaEdited) console.debug('kestrova:edited');
    window.kestrovaEdited = true;
};
var kestrovaFormat = '';
function kestrovaReportFormat() {
    var state = ['bold', 'italic', 'underline'].map(function (name) {
        return document.queryCommandState(name) ? '1' : '0';
    }).join('');
    if (state === kestrovaFormat) return;
    kestrovaFormat = state;
    console.debug('kestrova:format:' + state);
}
// Replace All is one edit made of many insertText steps: undo and redo take them back and bring
// them again together, until another edit comes between.
var kestrovaGroup = { undo: 0, redo: 0 };
var kestrovaReplaying = false;
window.kestrovaGroupEdit = function (steps) {
    kestrovaGroup.undo = steps;
    kestrovaGroup.redo = 0;
};
window.kestrovaHistory = function (kind) {
    var other = kind === 'undo' ? 'redo' : 'undo';
    var steps = kestrovaGroup[kind] || 1;
    kestrovaGroup[other] = kestrovaGroup[kind];
    kestrovaGroup[kind] = 0;
    kestrovaReplaying = true;
    for (var i = 0; i < steps; ++i) document.execCommand(kind, false, null);
    kestrovaReplaying = false;
};
// The page's text is told to have changed once typing pauses, for the word count.
var kestrovaTextTimer = 0;
document.addEventListener('input', function () {
    window.kestrovaNoteEdit();
    kestrovaReportFormat();
    if (!kestrovaReplaying && !window.kestrovaReplacing) kestrovaGroup.undo = kestrovaGroup.redo = 0;
    clearTimeout(kestrovaTextTimer);
    kestrovaTextTimer = setTimeout(function () { console.debug('kestrova:text'); }, 400);
}, true);
document.addEventListener('keydown', function (event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    var key = event.key.toLowerCase();
    var kind = key === 'z' ? (event.shiftKey ? 'redo' : 'undo') : key === 'y' ? 'redo' : '';
    if (!kind || !kestrovaGroup[kind]) return;
    event.preventDefault();
    window.kestrovaHistory(kind);
}, true);
document.addEventListener('selectionchange', kestrovaReportFormat, true);
window.kestrovaPutCaretIn = function (cell) {
    var range = document.createRange();
    range.selectNodeContents(cell);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
};
document.addEventListener('keydown', function (event) {
    if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
    var selection = window.getSelection();
    if (!selection.rangeCount) return;
    var cell = selection.getRangeAt(0).startContainer;
    while (cell && cell.nodeName !== 'TD' && cell.nodeName !== 'TH') cell = cell.parentNode;
    if (!cell) return;
    event.preventDefault();
    var table = cell.closest('table');
    var cells = Array.prototype.filter.call(table.querySelectorAll('td, th'), function (c) {
        return c.closest('table') === table;
    });
    var next = cells.indexOf(cell) + (event.shiftKey ? -1 : 1);
    if (next < 0) return;
    if (next >= cells.length) {
        var row = cell.parentNode, added = row.cloneNode(false);
        Array.prototype.forEach.call(row.cells, function (c) {
            added.appendChild(document.createElement(c.nodeName)).innerHTML = '&nbsp;';
        });
        row.parentNode.insertBefore(added, row.nextSibling);
        window.kestrovaNoteEdit();
        return window.kestrovaPutCaretIn(added.cells[0]);
    }
    window.kestrovaPutCaretIn(cells[next]);
}, true);
)";

const QString kNotePrefix = QStringLiteral("kestrova:");

// The visual view's page: passes on the notes the editing script leaves in the console.
class EditingPage final : public OutsideLinkPage {
public:
    EditingPage(std::function<void(const QString&)> onNote, QWebEngineProfile* profile,
                QObject* parent)
        : OutsideLinkPage(profile, parent), m_onNote(std::move(onNote)) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.startsWith(kNotePrefix))
            m_onNote(message.mid(kNotePrefix.size()));
    }

private:
    std::function<void(const QString&)> m_onNote;
};

// The document's text, and the note of edits cleared with the same step when `clearEdited` is
// set: an edit made after this read counts as unwritten.
const char* const kDocumentHtmlScript = R"((function (clearEdited) {
    if (clearEdited) window.kestrovaEdited = false;
    var d = document.doctype, text = '';
    if (d) {
        text = '<!DOCTYPE ' + d.name;
        if (d.publicId) text += ' PUBLIC "' + d.publicId + '"';
        else if (d.systemId) text += ' SYSTEM';
        if (d.systemId) text += ' "' + d.systemId + '"';
        text += '>\n';
    }
    return text + document.documentElement.outerHTML;
})(%1))";

const char* const kUnreadable =
    QT_TRANSLATE_NOOP("kestrova::HtmlEditView", "The page could not be read from the visual view. "
                                                "Switch to another view and back, then try again.");

// A JavaScript string literal holding this text.
QString jsString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString htmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The file on this computer that an address names, or the empty text: a file: address, or a path
// from the root that names an existing file (one that names none is an address on the web site,
// "/prices.htm").
QString localFileOf(const QString& address) {
    const QUrl url(address);
    const QString path = url.isLocalFile() ? url.toLocalFile() : address;
    return (url.isLocalFile() || QDir::isAbsolutePath(address)) && QFileInfo(path).isFile()
               ? QFileInfo(path).absoluteFilePath()
               : QString();
}

// Whether a file lies outside the page's folder tree, where the web site cannot reach it.
bool isOutside(const QDir& pageFolder, const QString& file) {
    const QString relative = pageFolder.relativeFilePath(file);
    return relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
           QDir::isAbsolutePath(relative);
}

// How the page names a file below its folder: relative, as an address.
QString addressIn(const QDir& pageFolder, const QString& file) {
    return QString::fromUtf8(QUrl::toPercentEncoding(pageFolder.relativeFilePath(file), "/"));
}

// An inserted picture: its size given, so the page does not shift as it arrives, and loaded only
// as the reader nears it; with WebP sizes, a <picture> from which the browser takes the one the
// screen needs (the picture is never shown wider than it is).
QString pictureMarkup(const QString& source, const QString& text, QSize size,
                      const QString& srcset) {
    QString img =
        QStringLiteral("<img src=\"%1\" alt=\"%2\"").arg(htmlEscaped(source), htmlEscaped(text));
    if (size.isValid())
        img += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height());
    img += QStringLiteral(" loading=\"lazy\" decoding=\"async\">");
    if (srcset.isEmpty())
        return img;
    return QStringLiteral("<picture><source type=\"image/webp\" srcset=\"%1\" "
                          "sizes=\"(max-width: %2px) 100vw, %2px\">%3</picture>")
        .arg(srcset)
        .arg(size.width())
        .arg(img);
}

// The browser reports colours as "rgb(r, g, b)".
QColor colorFromCss(const QString& text) {
    static const QRegularExpression rgb(QStringLiteral(R"(rgba?\((\d+),\s*(\d+),\s*(\d+))"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return QColor::fromString(text);
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

HtmlEditView::HtmlEditView(EditorDialogs& dialogs, QWidget* parent)
    : QWebEngineView(parent), m_dialogs(dialogs) {
    m_profile = MakeEditingProfile(nullptr);
    setPage(new EditingPage([this](const QString& note) { takeNote(note); }, m_profile, this));
    settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);

    QWebEngineScript editing;
    editing.setName(QStringLiteral("kestrova-editing"));
    // Set before the page is parsed, design mode costs no second layout of the whole page.
    editing.setInjectionPoint(QWebEngineScript::DocumentCreation);
    editing.setWorldId(kEditorWorld);
    editing.setRunsOnSubFrames(false);
    editing.setSourceCode(QString::fromLatin1(kEditingScript));
    page()->scripts().insert(editing);

    for (QObject* child : children())
        child->installEventFilter(this);

    // Spelling is checked in the page's own language where it names one.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        evaluate(QStringLiteral("document.documentElement ? document.documentElement.lang : ''"),
                 [this](const QVariant& language) {
                     m_pageLanguage = language.toString();
                     ApplyEngineSpelling(*page()->profile(), m_pageLanguage);
                 });
    });
    connect(&SpellingSettings::instance(), &SpellingSettings::checkingChanged, this,
            [this] { ApplyEngineSpelling(*page()->profile(), m_pageLanguage); });
    ApplyEngineSpelling(*page()->profile(), {});

    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        emit documentLoaded(ok);
        for (const std::function<void()>& then : std::exchange(m_afterLoad, {}))
            then();
    });
}

HtmlEditView::~HtmlEditView() {
    *m_alive = false;
    m_afterLoad.clear();
    // The page goes before its profile, which the engine requires.
    delete page();
    delete m_profile;
}

// The browser takes its input through a child widget, made anew when the page needs one.
bool HtmlEditView::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    return QWebEngineView::event(event);
}

// Every kind of input that can change the document (a key, a paste by mouse or menu, a drop)
// counts as a possible edit before the browser sees it, so a switch right after it asks.
bool HtmlEditView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::TouchBegin:
        m_mayHoldEdits = true;
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

// The browser's own menu, with the corrections for a misspelt word under the mouse, "Add to
// Dictionary" and the switch for checking as the user types.
void HtmlEditView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* first = menu->actions().value(0);
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    const QString misspelt = request ? request->misspelledWord() : QString();
    if (!misspelt.isEmpty() && !SpellingSettings::instance().ownWords().contains(misspelt)) {
        for (const QString& correction : request->spellCheckerSuggestions()) {
            auto* replace = new QAction(correction, menu);
            connect(replace, &QAction::triggered, this, [this, correction] {
                m_mayHoldEdits = true;
                page()->replaceMisspelledWord(correction);
            });
            menu->insertAction(first, replace);
        }
        QAction* add = AddToDictionaryAction(misspelt, menu);
        menu->insertAction(first, add);
        menu->insertSeparator(first);
    }
    menu->addSeparator();
    menu->addAction(CheckSpellingAction(menu));
    menu->popup(event->globalPos());
}

void HtmlEditView::takeNote(const QString& note) {
    static const QString format = QStringLiteral("format:");
    if (note == QLatin1String("text")) {
        emit textChanged();
    } else if (note == QLatin1String("edited")) {
        m_mayHoldEdits = true;
        emit edited();
    } else if (note.startsWith(format) && note.size() == format.size() + 3) {
        emit formatChanged(note.at(format.size()) == u'1', note.at(format.size() + 1) == u'1',
                           note.at(format.size() + 2) == u'1');
    }
}

void HtmlEditView::setDocumentHTML(const QString& html) {
    m_pendingLoad.clear();
    m_heldBy.reset();
    m_mayHoldEdits = false;
    m_loading = true;
    setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void HtmlEditView::loadDocument(const QString& path) {
    m_pendingLoad.clear();
    m_heldBy = FileStamp::of(path);
    m_mayHoldEdits = false;
    m_loading = true;
    setUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void HtmlEditView::loadDocumentLater(const QString& path) {
    m_pendingLoad = path;
    m_loading = true;
}

void HtmlEditView::startPendingLoad() {
    if (!m_pendingLoad.isEmpty())
        loadDocument(std::exchange(m_pendingLoad, QString()));
}

std::optional<HtmlEditView::FileStamp> HtmlEditView::FileStamp::of(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return FileStamp{file.absoluteFilePath(), file.lastModified(), file.size()};
}

void HtmlEditView::saveDocument(const QString& path, Written done) {
    if (!m_heldBy || FileStamp::of(path) != m_heldBy)
        return writeDocument(path, std::move(done));
    // A page only looked at is in its file already, as its author wrote it: rewriting it would
    // only put the browser's spelling of the same page in its place.
    readModified([this, path, done = std::move(done)](bool modified) mutable {
        if (modified || FileStamp::of(path) != m_heldBy)
            return writeDocument(path, std::move(done));
        done({});
    });
}

void HtmlEditView::writeDocument(const QString& path, Written done) {
    // An edit made after the read sends its note again.
    m_mayHoldEdits = false;
    evaluate(QString::fromLatin1(kDocumentHtmlScript).arg(QStringLiteral("true")),
             [this, path, done = std::move(done)](const QVariant& result) {
                 const QString html = result.toString();
                 const Result<void> written =
                     html.isEmpty() ? Failure{tr(kUnreadable)} : WriteTextFile(html.toUtf8(), path);
                 if (written)
                     m_heldBy = FileStamp::of(path);
                 else // not written: the edits still count
                     run(QStringLiteral("window.kestrovaEdited = true;"));
                 done(written);
             });
}

void HtmlEditView::readDocument(std::function<void(const std::optional<QString>& html)> done) {
    evaluate(QString::fromLatin1(kDocumentHtmlScript).arg(QStringLiteral("false")),
             [done = std::move(done)](const QVariant& result) {
                 const QString html = result.toString();
                 done(html.isEmpty() ? std::nullopt : std::optional<QString>(html));
             });
}

void HtmlEditView::readText(std::function<void(const QString& text)> done) {
    evaluate(QStringLiteral("document.body ? document.body.innerText : ''"),
             [done = std::move(done)](const QVariant& result) { done(result.toString()); });
}

void HtmlEditView::evaluateEdit(const QString& script,
                                std::function<void(const QVariant& result)> then) {
    m_mayHoldEdits = true;
    evaluate(script, std::move(then));
}

void HtmlEditView::readModified(std::function<void(bool modified)> done) {
    if (!m_mayHoldEdits)
        return done(false);
    evaluate(QStringLiteral("window.kestrovaEdited === true"),
             [done = std::move(done)](const QVariant& result) {
                 done(!result.isValid() || result.toBool());
             });
}

void HtmlEditView::execCommand(int command, CommandOption option) {
    if (option == CommandOption::PromptUser) {
        switch (command) {
        case DECMD_FONT:
            return chooseFont();
        case DECMD_HYPERLINK:
            return chooseLink();
        case DECMD_IMAGE:
            return chooseImage();
        default:
            break;
        }
    }
    m_mayHoldEdits = true;
    // The clipboard goes through the browser's own actions, which need no script permission.
    switch (command) {
    case DECMD_CUT:
        return triggerPageAction(QWebEnginePage::Cut);
    case DECMD_COPY:
        return triggerPageAction(QWebEnginePage::Copy);
    case DECMD_PASTE:
        return triggerPageAction(QWebEnginePage::Paste);
    default:
        break;
    }
    if (command == DECMD_UNDO || command == DECMD_REDO)
        return run(
            QStringLiteral("window.kestrovaHistory(%1);").arg(jsString(ExecCommandName(command))));
    const QString name = ExecCommandName(command);
    if (!name.isEmpty())
        run(QStringLiteral("document.execCommand(%1, false, null);").arg(jsString(name)));
}

void HtmlEditView::setBackgroundColor(const QString& colorText) {
    run(QStringLiteral("document.bgColor = %1; window.kestrovaNoteEdit();")
            .arg(jsString(colorText)));
}

void HtmlEditView::insertTable(int rows, int columns) {
    QString row = QStringLiteral("<tr>");
    for (int column = 0; column < columns; ++column)
        row += QStringLiteral("<td>&nbsp;</td>");
    row += QStringLiteral("</tr>");
    const QString table = QStringLiteral("<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\" "
                                         "data-kestrova-new=\"\">%1</table>")
                              .arg(row.repeated(rows));
    // The typing goes on in the new table's first cell.
    run(QStringLiteral("document.execCommand('insertHTML', false, %1);"
                       "var made = document.querySelector('table[data-kestrova-new]');"
                       "if (made) {"
                       "  made.removeAttribute('data-kestrova-new');"
                       "  window.kestrovaPutCaretIn(made.rows[0].cells[0]);"
                       "}")
            .arg(jsString(table)));
}

void HtmlEditView::whenLoaded(std::function<void()> then) {
    startPendingLoad();
    if (m_loading)
        m_afterLoad.push_back(std::move(then));
    else
        then();
}

void HtmlEditView::evaluate(const QString& script,
                            std::function<void(const QVariant& result)> then) {
    whenLoaded([this, script, then = std::move(then)] {
        // Whichever comes first, the answer or the time limit, is passed on; the other is
        // dropped, and so is an answer for a view already gone.
        auto answered = std::make_shared<bool>(false);
        // The page answers what is pending as it is destroyed, after the view has gone: the
        // view's own flag tells, without touching what is left of the view.
        page()->runJavaScript(script, kEditorWorld,
                              [alive = m_alive, answered, then](const QVariant& value) {
                                  if (*alive && !std::exchange(*answered, true))
                                      then(value);
                              });
        QTimer::singleShot(kScriptTimeoutMs, this, [answered, then] {
            if (!std::exchange(*answered, true))
                then(QVariant());
        });
    });
}

void HtmlEditView::run(const QString& script) {
    m_mayHoldEdits = true;
    whenLoaded([this, script] { page()->runJavaScript(script, kEditorWorld); });
}

void HtmlEditView::chooseFont() {
    evaluate(QStringLiteral("[document.queryCommandValue('fontName'), "
                            "document.queryCommandValue('fontSize'), "
                            "document.queryCommandValue('foreColor')]"),
             [this](const QVariant& result) {
                 const QVariantList values = result.toList();
                 FontChoice current;
                 if (values.size() == 3) {
                     current.family =
                         values.at(0).toString().remove(u'"').remove(u'\'').section(u',', 0, 0);
                     current.size = values.at(1).toInt() > 0 ? values.at(1).toInt() : 3;
                     const QColor color = colorFromCss(values.at(2).toString());
                     if (color.isValid())
                         current.color = color;
                 }
                 const std::optional<FontChoice> choice = m_dialogs.chooseFont(current);
                 if (!choice)
                     return;
                 run(QStringLiteral("document.execCommand('fontName', false, %1);"
                                    "document.execCommand('fontSize', false, %2);"
                                    "document.execCommand('foreColor', false, %3);")
                         .arg(jsString(choice->family))
                         .arg(choice->size)
                         .arg(jsString(choice->color.name())));
             });
}

void HtmlEditView::chooseLink() {
    evaluate(QStringLiteral("(function () {"
                            "  var s = window.getSelection();"
                            "  var n = s.rangeCount ? s.getRangeAt(0).startContainer : null;"
                            "  while (n && n.nodeName !== 'A') n = n.parentNode;"
                            "  return n ? n.getAttribute('href') || '' : '';"
                            "})()"),
             [this](const QVariant& result) {
                 const std::optional<QString> chosen =
                     m_dialogs.chooseLinkAddress(result.toString());
                 if (!chosen || chosen->isEmpty())
                     return;
                 QString address = *chosen;
                 if (const QString file = localFileOf(address); !file.isEmpty()) {
                     const std::optional<QString> relative =
                         addressFromPage(file, QString(), tr("file"));
                     if (!relative)
                         return;
                     address = *relative;
                 }
                 // With nothing selected the address itself becomes the linked text.
                 run(QStringLiteral("if (window.getSelection().isCollapsed)"
                                    "  document.execCommand('insertHTML', false, %1);"
                                    "else"
                                    "  document.execCommand('createLink', false, %2);")
                         .arg(jsString(QStringLiteral("<a href=\"%1\">%2</a>")
                                           .arg(htmlEscaped(address), htmlEscaped(address))),
                              jsString(address)));
             });
}

void HtmlEditView::chooseImage() {
    const QString file = m_dialogs.chooseImageFile();
    if (file.isEmpty())
        return;
    const QString subfolder =
        UserSettings().picturesInImagesFolder() ? QStringLiteral("images") : QString();
    // A page without a file of its own has no folder for web sizes yet.
    if (!UserSettings().keepPicturesAsTheyAre() && url().isLocalFile())
        return insertInWebSizes(file, subfolder);
    const std::optional<QString> source = addressFromPage(file, subfolder, tr("picture"));
    if (!source)
        return;
    const std::optional<PictureHeader> header = ReadPictureHeader(file);
    insertPicture(*source, header ? header->size : QSize(), QString());
}

void HtmlEditView::insertInWebSizes(const QString& file, const QString& subfolder) {
    const QDir pageFolder = QFileInfo(url().toLocalFile()).absoluteDir();
    // The sizes of a picture from elsewhere go where its copy would; those of one below the
    // page's folder go beside it.
    const QDir folder = !isOutside(pageFolder, file) ? QFileInfo(file).absoluteDir()
                        : subfolder.isEmpty()        ? pageFolder
                                                     : QDir(pageFolder.filePath(subfolder));
    const Result<WebPicture> web =
        MakeWebPicture(file, WebFallbackName(file, folder.absolutePath()));
    if (!web) {
        m_dialogs.showNotice(web.error());
        return;
    }
    if (web->asIs) {
        const std::optional<QString> source = addressFromPage(file, subfolder, tr("picture"));
        if (source)
            insertPicture(*source, web->size, QString());
        return;
    }
    QList<std::pair<QString, QByteArray>> files{{web->fallback.name, web->fallback.bytes}};
    for (const WebPictureFile& size : web->webpSizes)
        files.append({size.name, size.bytes});
    if (!writeIntoPageFolder(files, folder, tr("picture")))
        return;
    const QString relative = pageFolder.relativeFilePath(folder.absolutePath());
    const QString prefix = relative == u"." ? QString() : relative + u'/';
    insertPicture(addressIn(pageFolder, folder.filePath(web->fallback.name)), web->size,
                  WebpSrcset(*web, prefix));
}

void HtmlEditView::insertPicture(const QString& source, QSize size, const QString& srcset) {
    const std::optional<QString> text = m_dialogs.choosePictureText();
    if (!text)
        return;
    run(QStringLiteral("document.execCommand('insertHTML', false, %1);")
            .arg(jsString(pictureMarkup(source, *text, size, srcset))));
}

std::optional<QString> HtmlEditView::addressFromPage(QString file, const QString& subfolder,
                                                     const QString& kind) {
    // A page without a file of its own has no place for the file yet, and names it where it is.
    const QUrl documentUrl = url();
    if (!documentUrl.isLocalFile())
        return QUrl::fromLocalFile(file).toString();
    const QDir pageFolder = QFileInfo(documentUrl.toLocalFile()).absoluteDir();
    if (isOutside(pageFolder, file)) {
        const std::optional<QString> copy = copyIntoPageFolder(
            file, subfolder.isEmpty() ? pageFolder : QDir(pageFolder.filePath(subfolder)), kind);
        if (!copy)
            return std::nullopt;
        file = *copy;
    }
    return addressIn(pageFolder, file);
}

std::optional<QString> HtmlEditView::copyIntoPageFolder(const QString& file, const QDir& folder,
                                                        const QString& kind) {
    const QString name = QFileInfo(file).fileName();
    const QString target = folder.filePath(name);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        m_dialogs.showNotice(tr("The %1 %2 could not be read: %3. Check that you may read it, "
                                "then insert it again.")
                                 .arg(kind, QDir::toNativeSeparators(file), source.errorString()));
        return std::nullopt;
    }
    if (!writeIntoPageFolder({{name, source.readAll()}}, folder, kind))
        return std::nullopt;
    return target;
}

bool HtmlEditView::writeIntoPageFolder(const QList<std::pair<QString, QByteArray>>& files,
                                       const QDir& folder, const QString& kind) {
    // One question for the files of one picture.
    for (const auto& [name, bytes] : files) {
        if (!QFileInfo::exists(folder.filePath(name)) ||
            ReadTextFile(folder.filePath(name)) == bytes)
            continue;
        if (!m_dialogs.askYesNo(
                tr("A file named %1 is already in %2. Replace it with the "
                   "%3 you chose?")
                    .arg(name, QDir::toNativeSeparators(folder.absolutePath()), kind)))
            return false;
        break;
    }
    for (const auto& [name, bytes] : files) {
        const QString target = folder.filePath(name);
        const Result<void> copied = QDir().mkpath(folder.absolutePath())
                                        ? WriteFileAtomically(target, bytes)
                                        : Failure{tr("the folder cannot be made")};
        if (!copied) {
            m_dialogs.showNotice(tr("The %1 could not be copied for the page, to %2: %3. "
                                    "Free some space or check the folder, then insert it "
                                    "again.")
                                     .arg(kind, QDir::toNativeSeparators(target), copied.error()));
            return false;
        }
    }
    return true;
}

} // namespace kestrova
