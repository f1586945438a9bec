/*
 * Adds spell checking to a QPlainTextEdit. SpellUnderline, a syntax highlighter on the box's
 * document, marks misspelt words, and SpellingBox filters the box's context-menu events to build a
 * menu with corrections. Checkers come from a per-language cache of weak pointers, so boxes in one
 * language share a loaded dictionary, and it is freed when the last box lets go. SpellingBox
 * listens to SpellingSettings: switching checking on or off rehighlights, and an added own word is
 * accepted by the box's checker and then rehighlighted. Words inside web or mail addresses are
 * skipped both in the underlining and in the menu.
 */
#include "widgets/spellingbox.h"

#include "widgets/spellchecker.h"

#include <map>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace kestrova {

namespace {

// A word as the checker takes it: letters held together by an apostrophe or a hyphen.
const QRegularExpression& wordPattern() {
    // U+2019 is the typographic apostrophe, so "don’t" matches as one word, just as "don't" does.
    static const QRegularExpression word(QStringLiteral(R"(\p{L}+(?:['\x{2019}]\p{L}+)*)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return word;
}

// One checker a language, shared by every box: a dictionary takes a moment to load.
std::shared_ptr<SpellChecker> sharedChecker(const QString& language) {
    // The map holds weak pointers. lock() is null once no box holds the checker, and the
    // dictionary is then loaded again. A failed open stores and returns null, so the next call
    // tries again.
    static std::map<QString, std::weak_ptr<SpellChecker>> checkers;
    if (std::shared_ptr<SpellChecker> open = checkers[language].lock())
        return open;
    std::shared_ptr<SpellChecker> made = SpellChecker::open(language);
    checkers[language] = made;
    return made;
}

// Whether the word at `at` is part of a web or mail address, whose parts are no words.
bool inAddress(const QString& text, qsizetype at) {
    static const QRegularExpression space(QStringLiteral("\\s"));
    // lastIndexOf gives -1 when there is no space before `at`, so the start becomes 0. With no
    // space after it, the chunk runs to the end of the text.
    const qsizetype start = text.lastIndexOf(space, at) + 1;
    qsizetype end = text.indexOf(space, at);
    if (end < 0)
        end = text.size();
    const QStringView chunk = QStringView(text).mid(start, end - start);
    return chunk.contains(QLatin1String("://")) || chunk.contains(u'@') ||
           chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

struct WordAt {
    int start = -1;
    QString word;
};

// Both ends are inclusive, so a position just after a word's last letter, where a caret sits,
// still finds that word. Otherwise it returns start -1 and an empty word. Start is a document
// position, not a position within the block.
WordAt wordAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    QRegularExpressionMatchIterator words = wordPattern().globalMatch(block.text());
    while (words.hasNext()) {
        const QRegularExpressionMatch word = words.next();
        if (word.capturedStart() <= inBlock && inBlock <= word.capturedEnd())
            return {block.position() + int(word.capturedStart()), word.captured()};
    }
    return {};
}

} // namespace

// Underlines the words the checker does not know, while checking is on.
class SpellUnderline final : public QSyntaxHighlighter {
public:
    explicit SpellUnderline(QTextDocument* document) : QSyntaxHighlighter(document) {
        m_misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m_misspelt.setUnderlineColor(Qt::red);
    }

    void setChecker(std::shared_ptr<SpellChecker> checker) {
        m_checker = std::move(checker);
        // Reruns highlightBlock on every block, so marks from the previous checker go.
        rehighlight();
    }
    SpellChecker* checker() const { return m_checker.get(); }

    bool misspelt(const QString& word) const {
        // With no checker, or with checking switched off, nothing counts as misspelt.
        return m_checker && SpellingSettings::instance().checking() && !m_checker->isCorrect(word);
    }

protected:
    void highlightBlock(const QString& text) override {
        // `text` is one block's text, so match positions are relative to the block, as setFormat
        // and inAddress expect.
        QRegularExpressionMatchIterator words = wordPattern().globalMatch(text);
        while (words.hasNext()) {
            const QRegularExpressionMatch word = words.next();
            // The address test runs first, so parts of an address never reach Hunspell.
            if (!inAddress(text, word.capturedStart()) && misspelt(word.captured()))
                setFormat(int(word.capturedStart()), int(word.capturedLength()), m_misspelt);
        }
    }

private:
    std::shared_ptr<SpellChecker> m_checker;
    QTextCharFormat m_misspelt;
};

QAction* AddToDictionaryAction(const QString& word, QMenu* menu) {
    auto* add = new QAction(SpellingBox::tr("Add to Dictionary"), menu);
    // The word is captured by value because the menu may be gone when the action fires. The
    // connection's context is the menu's parent widget, so it ends with that widget.
    QObject::connect(
        add, &QAction::triggered, menu->parentWidget(), [owner = menu->parentWidget(), word] {
            if (SpellingSettings::instance().addOwnWord(word))
                return;
            // Shown with open(), so it does not block. It deletes itself on close and sits over
            // the owner's window, or has no parent when there is no owner.
            auto* failed = new QMessageBox(
                QMessageBox::Warning, QStringLiteral("Kestrova"),
                SpellingBox::tr(
                    "The word %1 could not be added to your dictionary %2. Check that you "
                    "may write to that folder, then add it again.")
                    .arg(word,
                         QDir::toNativeSeparators(SpellingSettings::instance().ownWordsFile())),
                QMessageBox::Ok, owner ? owner->window() : nullptr);
            failed->setAttribute(Qt::WA_DeleteOnClose);
            failed->open();
        });
    return add;
}

QAction* CheckSpellingAction(QMenu* menu) {
    auto* checking = new QAction(SpellingBox::tr("Check Spelling as You Type"), menu);
    checking->setCheckable(true);
    checking->setChecked(SpellingSettings::instance().checking());
    // Connected straight to setChecking, which ignores a value that did not change.
    QObject::connect(checking, &QAction::toggled, &SpellingSettings::instance(),
                     &SpellingSettings::setChecking);
    return checking;
}

SpellingBox::SpellingBox(QPlainTextEdit* box)
    : QObject(box), m_box(box), m_underline(new SpellUnderline(box->document())) {
    // Context-menu events can reach either the box or its viewport; eventFilter maps both to
    // viewport coordinates.
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
    auto& settings = SpellingSettings::instance();
    connect(&settings, &SpellingSettings::checkingChanged, m_underline,
            &QSyntaxHighlighter::rehighlight);
    // The context is m_underline, so the connection ends with the highlighter.
    connect(&settings, &SpellingSettings::ownWordAdded, m_underline, [this](const QString& word) {
        if (m_underline->checker())
            m_underline->checker()->accept(word);
        m_underline->rehighlight();
    });
}

SpellingBox* SpellingBox::attach(QPlainTextEdit* box, const QString& language) {
    auto* spelling = new SpellingBox(box);
    spelling->setLanguage(language);
    return spelling;
}

void SpellingBox::setLanguage(const QString& language) {
    // QLocale().name() is the program's default locale, such as "de_DE". The dictionary folders
    // are listed again on each call.
    const QString chosen = ChooseSpellLanguage(language, QLocale().name(), HunspellLanguages());
    // Keeping the same language skips a rehighlight of the whole document.
    if (m_underline->checker() && m_underline->checker()->language() == chosen)
        return;
    // With no dictionary available, the box gets no checker and nothing is underlined.
    m_underline->setChecker(chosen.isEmpty() ? nullptr : sharedChecker(chosen));
}

const QString& SpellingBox::language() const {
    // A static empty string, because the method returns a reference.
    static const QString none;
    return m_underline->checker() ? m_underline->checker()->language() : none;
}

bool SpellingBox::isMarked(int position) const {
    const QTextBlock block = m_box->document()->findBlock(position);
    const WordAt at = wordAt(*m_box->document(), position);
    // inAddress takes a position within the block, hence the subtraction. This is the same test
    // the highlighter uses, so only words shown as marked pass.
    return !at.word.isEmpty() && !inAddress(block.text(), at.start - block.position()) &&
           m_underline->misspelt(at.word);
}

std::unique_ptr<QMenu> SpellingBox::menuAt(int position) {
    // The first standard action is kept so the spelling entries go above all of the standard ones.
    // If the menu is empty, `first` is null and insertAction appends instead.
    std::unique_ptr<QMenu> menu(m_box->createStandardContextMenu());
    QAction* first = menu->actions().value(0);
    const auto addBefore = [&](QAction* action) { menu->insertAction(first, action); };

    const WordAt at = wordAt(*m_box->document(), position);
    if (isMarked(position)) {
        // isMarked held true, so the checker is not null here.
        const QStringList corrections = m_underline->checker()->suggestions(at.word);
        // At most six corrections are offered.
        for (const QString& correction : corrections.mid(0, 6)) {
            auto* replace = new QAction(correction, menu.get());
            // Selects from the word's start to its end (KeepAnchor), so insertText replaces the
            // whole word with the correction.
            connect(replace, &QAction::triggered, m_box, [box = m_box, at, correction] {
                QTextCursor cursor(box->document());
                cursor.setPosition(at.start);
                cursor.setPosition(at.start + int(at.word.size()), QTextCursor::KeepAnchor);
                cursor.insertText(correction);
            });
            addBefore(replace);
        }
        if (corrections.isEmpty()) {
            auto* none = new QAction(tr("No suggestions"), menu.get());
            none->setEnabled(false);
            addBefore(none);
        }
        QAction* add = AddToDictionaryAction(at.word, menu.get());
        addBefore(add);
        // A separator between the spelling entries and the standard ones.
        menu->insertSeparator(first);
    }
    menu->addSeparator();
    menu->addAction(CheckSpellingAction(menu.get()));
    return menu;
}

bool SpellingBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        // pos() is relative to the watched object. cursorForPosition takes viewport coordinates,
        // so a point from the box itself is mapped into the viewport.
        const QPoint at = watched == m_box->viewport()
                              ? request->pos()
                              : m_box->viewport()->mapFrom(m_box, request->pos());
        const int position = m_box->cursorForPosition(at).position();
        // Ownership passes to Qt: WA_DeleteOnClose frees the menu once it closes, and popup()
        // returns at once. Returning true keeps the box from showing its own menu.
        QMenu* menu = menuAt(position).release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrova
