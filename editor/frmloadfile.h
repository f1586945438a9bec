#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

namespace kestrova {

class xpcmdbutton;

// The chooser the "open" command shows: continue an earlier wizard project, or open any HTML
// file. It only asks; the editor does the opening once the chooser has closed.
class frmLoadFile final : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadFile(QWidget* parent = nullptr);

    // True when the user chose the earlier wizard data; read after Open.
    bool wizardDataChosen() const;

    QRadioButton* optWizardData() const { return m_wizardData; }
    QRadioButton* optHTMLFile() const { return m_htmlFile; }
    xpcmdbutton* xpcmdOpen() const { return m_open; }
    xpcmdbutton* xpcmdCancel() const { return m_cancel; }

private:
    QRadioButton* m_wizardData = nullptr;
    QRadioButton* m_htmlFile = nullptr;
    xpcmdbutton* m_open = nullptr;
    xpcmdbutton* m_cancel = nullptr;
};

} // namespace kestrova
