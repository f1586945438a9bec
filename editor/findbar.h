#pragma once

#include "editing/textsearch.h"
#include "editor/findtarget.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kestrova {

// The bar under the views that finds, and in views that allow it replaces, text in the view on
// screen. The words sought stay while the user switches views; the bar then searches the new
// view. Answers that arrive after the words or the view changed are dropped.
class FindBar final : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // The view searched; none takes the bar's marks away. A shown bar searches the new view at
    // once.
    void setTarget(FindTarget* target);
    // Shows the bar with the words sought selected and the keyboard in them; with `replace`, and
    // where the view allows it, with the replace row as well.
    void open(bool replace);
    void findNext();
    void findPrevious();
    // Searches the view again from its caret, as after the view loaded a page anew.
    void refresh() { search(FindStep::FromCaret); }

    SearchQuery query() const;
    // "3 of 12", "No matches", or nothing while no words are sought.
    QString countText() const;

signals:
    // The bar was closed; the keyboard goes back to the view.
    void closed();
    // Replace All replaced this many matches.
    void replacedAll(int count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(FindStep step);
    void replaceOne();
    void replaceAll();
    void showResult(const FindResult& result);
    void close();
    void showReplaceRow(bool shown);
    // Whether an answer for the request with this number is still wanted.
    bool current(int request) const { return request == m_request; }

    FindTarget* m_target = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QWidget* m_replaceRow = nullptr;
    QLineEdit* m_replace = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
    bool m_replaceWanted = false;
    int m_request = 0;
};

} // namespace kestrova
