#pragma once

#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace kestrova {

class SpellChecker;
class SpellUnderline;

// The entries every checked text's context menu shares, made for that menu: "Add to
// Dictionary" for a misspelt word (a failure to keep it is told over the menu's owner) and the
// switch for checking as the user types.
QAction* AddToDictionaryAction(const QString& word, QMenu* menu);
QAction* CheckSpellingAction(QMenu* menu);

// Spelling checked as the user types in a box of several lines: misspelt words get a red wavy
// underline, and the box's context menu offers corrections for the word under the mouse, "Add
// to Dictionary" and a switch for checking everywhere. The box owns it.
class SpellingBox final : public QObject {
    Q_OBJECT
public:
    // Checks the box in this language (a dictionary name, as HunspellLanguages lists it; empty
    // for the program's language).
    static SpellingBox* attach(QPlainTextEdit* box, const QString& language = {});

    void setLanguage(const QString& language);
    const QString& language() const;
    // Whether the word at this text position is marked misspelt.
    bool isMarked(int position) const;
    // The box's context menu for the word at this text position.
    std::unique_ptr<QMenu> menuAt(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SpellingBox(QPlainTextEdit* box);

    QPlainTextEdit* m_box;
    SpellUnderline* m_underline = nullptr;
};

} // namespace kestrova
