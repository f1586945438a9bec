#pragma once

#include "editor/findtarget.h"

#include <memory>
#include <QPointer>

class QWebEngineView;

namespace kestrova {

class HtmlEditView;
class SourceView;

// The source view searched as text: every match, markup included, is found; Replace and Replace
// All change only matches in the page's text, and the colours follow the new text.
class SourceFindTarget final : public FindTarget {
public:
    explicit SourceFindTarget(SourceView& view) : m_view(view) {}

    void find(const SearchQuery& query, FindStep step, Found found) override;
    void endFind() override {}
    bool canReplace() const override { return true; }
    void replace(const SearchQuery& query, const QString& with, Found found) override;
    void replaceAll(const SearchQuery& query, const QString& with, Replaced replaced) override;

private:
    SourceView& m_view;
};

// A browser view searched by the engine's own find, which marks every match and counts them;
// whole words, which the engine cannot tell apart, are found by a walk over the page's text.
class WebFindTarget : public FindTarget {
public:
    explicit WebFindTarget(QWebEngineView& view) : m_view(&view) {}

    void find(const SearchQuery& query, FindStep step, Found found) override;
    void endFind() override;

protected:
    // Runs the page-text walk with this action ("find", "replace", "replaceAll"); `then` gets
    // its answer, a list of numbers.
    virtual void walk(const QString& action, const SearchQuery& query, FindStep step,
                      const QString& with, std::function<void(const QVariantList&)> then);
    static QString walkScript(const QString& action, const SearchQuery& query, FindStep step,
                              const QString& with);
    static FindResult resultOf(const QVariantList& answer);

    QPointer<QWebEngineView> m_view;
    // Whether the engine's find marks matches now.
    bool m_engineMarks = false;
};

// The visual view: found as a browser view; replaced in the page's text nodes only, so tags and
// attributes stay as they are and the formatting round each match is kept.
class VisualFindTarget final : public WebFindTarget {
public:
    explicit VisualFindTarget(HtmlEditView& view);

    // While the replace row is shown, matches are found and selected in the page's text, where
    // Replace takes them from; the engine's find marks them otherwise.
    void find(const SearchQuery& query, FindStep step, Found found) override;
    bool canReplace() const override { return true; }
    void setReplacing(bool replacing) override;
    void replace(const SearchQuery& query, const QString& with, Found found) override;
    void replaceAll(const SearchQuery& query, const QString& with, Replaced replaced) override;

protected:
    void walk(const QString& action, const SearchQuery& query, FindStep step, const QString& with,
              std::function<void(const QVariantList&)> then) override;

private:
    HtmlEditView& m_edit;
    bool m_replacing = false;
};

} // namespace kestrova
