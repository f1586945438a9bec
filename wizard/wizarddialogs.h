#pragma once

#include <QCoreApplication>
#include <QString>

class QUrl;
class QWidget;

namespace kestrova {

// Every notice, file dialog and outside address the wizard shows, behind one seam so that tests
// answer them without a person at the screen.
class WizardDialogs {
public:
    virtual ~WizardDialogs() = default;

    // An OK box titled with the program's name.
    virtual void showNotice(const QString& text) = 0;
    // The product picture to use; empty when the user cancels.
    virtual QString chooseProductImage() = 0;
    // Where to write the generated page; empty when the user cancels.
    virtual QString choosePagePath() = 0;
    // Replace and Cancel; true for Replace.
    virtual bool askReplace(const QString& text) = 0;
    // Whether to restore a project's edits that a crash left unsaved (Restore / Discard).
    virtual bool askRestore(const QString& text) = 0;
    // Hands a page or web address to the desktop's default program.
    virtual void openExternally(const QUrl& address) = 0;
};

// The dialogs a person sees, parented to the wizard window.
class WidgetWizardDialogs final : public WizardDialogs {
    Q_DECLARE_TR_FUNCTIONS(WidgetWizardDialogs)

public:
    explicit WidgetWizardDialogs(QWidget* parent) : m_parent(parent) {}

    void showNotice(const QString& text) override;
    QString chooseProductImage() override;
    QString choosePagePath() override;
    bool askReplace(const QString& text) override;
    bool askRestore(const QString& text) override;
    void openExternally(const QUrl& address) override;

private:
    QWidget* m_parent;
};

} // namespace kestrova
