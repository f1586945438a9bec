#include "editor/linkdialog.h"

#include "widgets/filedialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrova {

LinkDialog::LinkDialog(const QString& address, QWidget* parent)
    : QDialog(parent), m_address(new QLineEdit(this)) {
    setWindowTitle(tr("Hyperlink"));
    m_address->setText(address.isEmpty() ? QStringLiteral("https://") : address);
    m_address->setMinimumWidth(360);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName(QStringLiteral("browseLinkedFile"));
    connect(browse, &QPushButton::clicked, this, &LinkDialog::chooseFile);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(m_address, 1);
    addressRow->addWidget(browse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    auto* lead = new QLabel(tr("Type the address the selected text links to, or choose "
                               "a file on this computer with Browse: a file from "
                               "outside the page's folder is copied beside the page."),
                            this);
    lead->setWordWrap(true);
    layout->addRow(lead);
    auto* addressLabel = new QLabel(tr("&Address:"), this);
    addressLabel->setBuddy(m_address);
    layout->addRow(addressLabel, addressRow);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A link needs an address: OK stays off while the box is empty.
    auto updateOk = [this, buttons] {
        // Goes through address() so that spaces alone count as empty: "   " trims to "" and OK
        // goes off.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!this->address().isEmpty());
    };
    connect(m_address, &QLineEdit::textChanged, this, updateOk);
    // Run once by hand so that OK starts in the right state before any typing.
    updateOk();
}

QString LinkDialog::address() const {
    return m_address->text().trimmed();
}

void LinkDialog::chooseFile() {
    const QString file = ChooseFileToOpen(this, UserSettings::FileKind::LinkedFile,
                                          tr("Link to a File"), {tr("All files (*)")});
    // A cancelled file dialog gives an empty path, and the box keeps what was typed.
    if (!file.isEmpty())
        m_address->setText(QDir::toNativeSeparators(file));
}

} // namespace kestrova
