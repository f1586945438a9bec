/*
 * Lets the find bar search and replace in two kinds of view. A source text view is searched at
 * once through its QTextCursor. A browser view is searched either by the engine's own find or by
 * running kWalkScript in the page. WebFindTarget chooses between the two for each query and
 * remembers in m_engineMarks whether the engine's highlights need clearing. VisualFindTarget sends
 * every query to the script while the replace row is shown and for all replacing, running it
 * through the edit view instead of the page. Each answer reaches the caller only through the Found
 * or Replaced callback.
 */
#include "editor/findtargets.h"

#include "editor/htmleditview.h"
#include "editor/sourceview.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCursor>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace kestrova {

namespace {

// Walks the text nodes of the page's body (not those of scripts and styles) as one text, finds
// the matches in it and acts on them through the document's selection:
// find selects the match the step leads to; replace first replaces the selection where it is a
// match; replaceAll replaces every match, last first so that the places of the others hold,
// each by the browser's own insertText, which keeps the formatting round it and goes into its
// undo history, and tells the editing script how many steps make up the one edit. It answers
// [current, count] or, for replaceAll, [replaced].
const char* const kWalkScript = R"((function (action, query, matchCase, wholeWord, step, withText) {
    var root = document.body || document.documentElement;
    if (!root) return action === 'replaceAll' ? [0] : [0, 0];
    var nodes = [], starts = [], text = '';
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, { acceptNode: function (n) {
        for (var p = n.parentNode; p; p = p.parentNode)
            if (/^(SCRIPT|STYLE|NOSCRIPT|TEMPLATE)$/.test(p.nodeName)) return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_ACCEPT;
    }});
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        nodes.push(n); starts.push(text.length); text += n.data;
    }
    function matchesIn() {
        var found = [];
        if (!query) return found;
        var pattern = query.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
        if (wholeWord) pattern = '(?<![\\p{L}\\p{N}_])' + pattern + '(?![\\p{L}\\p{N}_])';
        var re = new RegExp(pattern, 'gu' + (matchCase ? '' : 'i'));
        for (var m = re.exec(text); m; m = re.exec(text)) found.push([m.index, m.index + m[0].length]);
        return found;
    }
    function point(offset, atEnd) {
        for (var i = 0; i < nodes.length; ++i) {
            var end = starts[i] + nodes[i].data.length;
            if (offset < end || (atEnd && offset === end)) return [nodes[i], offset - starts[i]];
        }
        return [nodes[nodes.length - 1], nodes[nodes.length - 1].data.length];
    }
    function rangeOf(match) {
        var r = document.createRange(), s = point(match[0], false), e = point(match[1], true);
        r.setStart(s[0], s[1]); r.setEnd(e[0], e[1]);
        return r;
    }
    function select(range) {
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        var box = range.getBoundingClientRect();
        if (box.top < 0 || box.bottom > window.innerHeight)
            window.scrollBy(0, box.top - window.innerHeight / 3);
    }
    var selection = window.getSelection();
    var caret = selection.rangeCount ? selection.getRangeAt(0) : null;
    var matches = matchesIn();
    if (action === 'replaceAll') {
        window.kestrovaReplacing = true;
        for (var i = matches.length - 1; i >= 0; --i) {
            select(rangeOf(matches[i]));
            document.execCommand('insertText', false, withText);
        }
        window.kestrovaReplacing = false;
        if (matches.length && window.kestrovaGroupEdit) window.kestrovaGroupEdit(matches.length);
        return [matches.length];
    }
    if (action === 'replace' && caret) {
        var selected = matches.some(function (m) {
            var r = rangeOf(m);
            return r.compareBoundaryPoints(Range.START_TO_START, caret) === 0 &&
                   r.compareBoundaryPoints(Range.END_TO_END, caret) === 0;
        });
        if (selected) {
            document.execCommand('insertText', false, withText);
            caret = selection.getRangeAt(0);
            return walkAgain();
        }
    }
    function walkAgain() {
        // The text changed: its nodes are walked anew before the next match is chosen.
        nodes = []; starts = []; text = '';
        walker.currentNode = root;
        for (var n = walker.nextNode(); n; n = walker.nextNode()) {
            nodes.push(n); starts.push(text.length); text += n.data;
        }
        matches = matchesIn();
        return choose('next');
    }
    function choose(how) {
        if (!matches.length) return [0, matches.length];
        var chosen = how === 'previous' ? matches.length - 1 : 0;
        if (caret) {
            var edge = how === 'next' ? Range.END_TO_START : Range.START_TO_START;
            var i;
            if (how === 'previous') {
                for (i = matches.length - 1; i >= 0; --i)
                    if (rangeOf(matches[i]).compareBoundaryPoints(Range.START_TO_START, caret) < 0) break;
                chosen = i >= 0 ? i : matches.length - 1;
            } else {
                for (i = 0; i < matches.length; ++i)
                    if (rangeOf(matches[i]).compareBoundaryPoints(edge, caret) >= 0) break;
                chosen = i < matches.length ? i : 0;
            }
        }
        select(rangeOf(matches[chosen]));
        return [chosen + 1, matches.length];
    }
    return choose(step);
}))";

// Turns one value into a JavaScript literal. QJsonDocument writes only arrays and objects, so the
// value is wrapped in a one-element array and the brackets are cut off. For example, the text say
// "hi" becomes ["say \"hi\""] and then "say \"hi\"", quoted and escaped, while true becomes true.
// Quotes in the user's text therefore stay inside the string literal of the call.
QString jsValue(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Names the step as the script's choose function expects it. FromCaret falls through to "caret",
// which the script treats as neither next nor previous. It then picks the first match starting at
// or after the caret's start, including the match already selected, and wraps to the first match
// if there is none.
QString stepName(FindStep step) {
    switch (step) {
    case FindStep::Next:
        return QStringLiteral("next");
    case FindStep::Previous:
        return QStringLiteral("previous");
    case FindStep::FromCaret:
        break;
    }
    return QStringLiteral("caret");
}

// Puts the anchor at the range's start and the cursor at its end. setTextCursor is needed because
// textCursor() returns a copy, and the view then scrolls so the selection shows.
void selectRange(SourceView& view, const TextRange& range) {
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    view.ensureCursorVisible();
}

} // namespace

// Counts every match in the whole text, then numbers the one to select from the selection. Next
// starts at the selection's end, so the match selected now is passed over. FromCaret and Previous
// start at the selection's start, with the third argument true only for Previous. A number of 0
// leaves the selection as it is, and the count is reported either way.
void SourceFindTarget::find(const SearchQuery& query, FindStep step, Found found) {
    const QList<TextRange> matches = FindAll(m_view.text(), query);
    const QTextCursor cursor = m_view.textCursor();
    const int number = MatchNumberFrom(
        matches, step == FindStep::Next ? cursor.selectionEnd() : cursor.selectionStart(),
        step == FindStep::Previous);
    // MatchNumberFrom answers from 1, so match n sits at index n - 1.
    if (number > 0)
        selectRange(m_view, matches.at(number - 1));
    found({number, int(matches.size())});
}

// Replaces only when the selection is exactly one replaceable match, with the same start and the
// same length. A selection that merely overlaps one, or an empty selection, replaces nothing and
// only moves on.
void SourceFindTarget::replace(const SearchQuery& query, const QString& with, Found found) {
    const QList<TextRange> replaceable = FindInPageText(m_view.text(), query);
    QTextCursor cursor = m_view.textCursor();
    const TextRange selected{cursor.selectionStart(),
                             cursor.selectionEnd() - cursor.selectionStart()};
    if (replaceable.contains(selected)) {
        // insertText replaces the selected text in the document and leaves this copy collapsed
        // after the new text. setTextCursor puts the view's caret there so the next search starts
        // after the replacement.
        cursor.insertText(with);
        m_view.setTextCursor(cursor);
    }
    // On to the next match that can be replaced, counted among all the matches found.
    const QList<TextRange> next = FindInPageText(m_view.text(), query);
    // The replaceable matches are found again because the insert shifted every later position by
    // the difference in length.
    const int number = MatchNumberFrom(next, m_view.textCursor().selectionEnd(), false);
    if (number > 0)
        selectRange(m_view, next.at(number - 1));
    // find then numbers the selection among all matches, so the bar may show 3 of 7 even where
    // some of the seven cannot be replaced. With no replaceable match left, the selection stays
    // and find starts from the caret.
    find(query, FindStep::FromCaret, std::move(found));
}

// Replaces from the last match to the first, so each replacement leaves the positions of the
// earlier ones as they were. With matches at 2 and 10, both 3 long, and a 5-character replacement,
// doing 2 first would move the other to 12. The edit block makes the whole run one undo step, and
// the count is reported even when it is 0.
void SourceFindTarget::replaceAll(const SearchQuery& query, const QString& with,
                                  Replaced replaced) {
    const QList<TextRange> ranges = FindInPageText(m_view.text(), query);
    if (!ranges.isEmpty()) {
        QTextCursor cursor = m_view.textCursor();
        cursor.beginEditBlock();
        for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
            cursor.setPosition(range->start);
            cursor.setPosition(range->start + range->length, QTextCursor::KeepAnchor);
            cursor.insertText(with);
        }
        cursor.endEditBlock();
    }
    replaced(int(ranges.size()));
}

void WebFindTarget::find(const SearchQuery& query, FindStep step, Found found) {
    // A null m_view means the view is gone; found is then never called.
    if (!m_view)
        return;
    // The engine's find has no whole-word mode and is not asked for an empty text, so these go to
    // the script walk. endFind first takes away any marks the engine left from an earlier query.
    if (query.wholeWord || query.text.isEmpty()) {
        endFind();
        return walk(QStringLiteral("find"), query, step, {},
                    [found](const QVariantList& answer) { found(resultOf(answer)); });
    }
    // Otherwise the engine finds: case and direction become find flags, and m_engineMarks records
    // that its highlights are on so endFind will clear them.
    QWebEnginePage::FindFlags flags;
    if (query.matchCase)
        flags |= QWebEnginePage::FindCaseSensitively;
    if (step == FindStep::Previous)
        flags |= QWebEnginePage::FindBackward;
    m_engineMarks = true;
    m_view->page()->findText(query.text, flags, [found](const QWebEngineFindTextResult& result) {
        found({result.activeMatch(), result.numberOfMatches()});
    });
}

void WebFindTarget::endFind() {
    // std::exchange clears the flag and returns its old value. The engine is therefore told to
    // drop its highlights, by a find for empty text, only once after each engine search and never
    // after a walk.
    if (m_view && std::exchange(m_engineMarks, false))
        m_view->page()->findText(QString());
}

void WebFindTarget::walk(const QString& action, const SearchQuery& query, FindStep step,
                         const QString& with, std::function<void(const QVariantList&)> then) {
    // Runs in the application's script world and hands on the answer as a list. An answer that is
    // not an array becomes an empty list.
    m_view->page()->runJavaScript(walkScript(action, query, step, with),
                                  QWebEngineScript::ApplicationWorld,
                                  [then](const QVariant& answer) { then(answer.toList()); });
}

// kWalkScript is a parenthesised function expression, so appending "(a, b, ...)" calls it with the
// six values as literals, e.g. ("find", "cat", false, true, "next", "").
QString WebFindTarget::walkScript(const QString& action, const SearchQuery& query, FindStep step,
                                  const QString& with) {
    return QString::fromLatin1(kWalkScript) +
           QStringLiteral("(%1, %2, %3, %4, %5, %6)")
               .arg(jsValue(action), jsValue(query.text), jsValue(query.matchCase),
                    jsValue(query.wholeWord), jsValue(stepName(step)), jsValue(with));
}

// Any answer but two numbers reads as no match out of none, {0, 0}. This covers the empty list
// from a failed run and the one-number replaceAll answer.
FindResult WebFindTarget::resultOf(const QVariantList& answer) {
    if (answer.size() != 2)
        return {};
    return {answer.at(0).toInt(), answer.at(1).toInt()};
}

VisualFindTarget::VisualFindTarget(HtmlEditView& view) : WebFindTarget(view), m_edit(view) {}

void VisualFindTarget::find(const SearchQuery& query, FindStep step, Found found) {
    // While the replace row is shown, the search runs in the page's text and sets the document
    // selection, which the replace script compares with its matches. The engine's marks are
    // cleared first so they do not linger beside that selection.
    if (!m_replacing)
        return WebFindTarget::find(query, step, std::move(found));
    endFind();
    walk(QStringLiteral("find"), query, step, {},
         [found](const QVariantList& answer) { found(resultOf(answer)); });
}

void VisualFindTarget::setReplacing(bool replacing) {
    m_replacing = replacing;
}

// Always starts from the caret. The script replaces the selection if it is exactly a match, walks
// the changed text again, selects the next match and answers [current, count].
void VisualFindTarget::replace(const SearchQuery& query, const QString& with, Found found) {
    endFind();
    walk(QStringLiteral("replace"), query, FindStep::FromCaret, with,
         [found](const QVariantList& answer) { found(resultOf(answer)); });
}

// The script answers [replaced]; an empty answer, as from a failed run, reads as 0.
void VisualFindTarget::replaceAll(const SearchQuery& query, const QString& with,
                                  Replaced replaced) {
    endFind();
    walk(QStringLiteral("replaceAll"), query, FindStep::FromCaret, with,
         [replaced](const QVariantList& answer) {
             replaced(answer.isEmpty() ? 0 : answer.constFirst().toInt());
         });
}

// Runs the same script through the edit view's evaluateEdit instead of the page directly, turning
// the answer into a list as the base does.
void VisualFindTarget::walk(const QString& action, const SearchQuery& query, FindStep step,
                            const QString& with, std::function<void(const QVariantList&)> then) {
    m_edit.evaluateEdit(walkScript(action, query, step, with),
                        [then](const QVariant& answer) { then(answer.toList()); });
}

} // namespace kestrova
