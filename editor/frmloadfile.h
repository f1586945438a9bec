#pragma once

#include "widgets/usersettings.h"

#include <optional>
#include <QDialog>

class QLabel;
class QListWidget;
class QRadioButton;
class QVBoxLayout;

namespace kestrova {

class xpcmdbutton;

// The chooser the "open" command shows: continue an earlier wizard project, open any HTML
// file, or open one of the pages and projects opened last. It only asks; the editor does the
// opening once the chooser has closed.
class frmLoadFile final : public QDialog {
    Q_OBJECT
public:
    // `recent`: the pages and projects opened last, the latest first; none hides that choice.
    explicit frmLoadFile(QList<UserSettings::Recent> recent = {}, QWidget* parent = nullptr);

    // True when the user chose the earlier wizard data; read after Open.
    bool wizardDataChosen() const;
    // The page or project chosen from those opened last; read after Open.
    std::optional<UserSettings::Recent> recentChosen() const;

    QRadioButton* optWizardData() const { return m_wizardData; }
    QRadioButton* optHTMLFile() const { return m_htmlFile; }
    QRadioButton* optRecent() const { return m_recentChoice; }
    QListWidget* lstRecent() const { return m_recentList; }
    xpcmdbutton* xpcmdOpen() const { return m_open; }
    xpcmdbutton* xpcmdCancel() const { return m_cancel; }

protected:
    // Return and Enter open, as Open does, wherever the keyboard is but on Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addRecentChoice(QVBoxLayout* layout);

    QRadioButton* m_wizardData = nullptr;
    QRadioButton* m_htmlFile = nullptr;
    QRadioButton* m_recentChoice = nullptr;
    QListWidget* m_recentList = nullptr;
    QList<UserSettings::Recent> m_recent;
    xpcmdbutton* m_open = nullptr;
    xpcmdbutton* m_cancel = nullptr;
};

} // namespace kestrova
