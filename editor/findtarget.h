#pragma once

#include "editing/textsearch.h"

#include <functional>

namespace kestrova {

// Where a search goes from the match or caret the view holds now.
enum class FindStep { FromCaret, Next, Previous };

// The find bar's answer: which match is selected (from 1; 0 for none) of how many.
struct FindResult {
    int current = 0;
    int count = 0;
};

// A view the find bar searches. Views in the browser answer later, so every answer comes
// through a callback, which the view may call after the call returns.
class FindTarget {
public:
    using Found = std::function<void(const FindResult& result)>;
    using Replaced = std::function<void(int replaced)>;

    virtual ~FindTarget() = default;
    // Selects the match the step leads to and shows it.
    virtual void find(const SearchQuery& query, FindStep step, Found found) = 0;
    // Takes away the marks a search left in the view.
    virtual void endFind() = 0;
    // Whether the view's text can be replaced; only then are the three below called.
    virtual bool canReplace() const { return false; }
    // The replace row is shown or hidden: a view may find differently while it is shown.
    virtual void setReplacing(bool) {}
    // Replaces the selected match, if a match is selected, and selects the next one.
    virtual void replace(const SearchQuery&, const QString&, Found) {}
    // Replaces every match as one edit that a single undo takes back.
    virtual void replaceAll(const SearchQuery&, const QString&, Replaced) {}
};

} // namespace kestrova
