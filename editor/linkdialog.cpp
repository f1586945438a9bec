#include "editor/linkdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrova {

LinkDialog::LinkDialog(const QString& address, QWidget* parent)
    : QDialog(parent), m_address(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Hyperlink"));
    m_address->setText(address.isEmpty() ? QStringLiteral("https://") : address);
    m_address->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(
        new QLabel(QStringLiteral("Type the address the selected text links to."), this));
    layout->addRow(QStringLiteral("&Address:"), m_address);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A link needs an address: OK stays off while the box is empty.
    auto updateOk = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!this->address().isEmpty());
    };
    connect(m_address, &QLineEdit::textChanged, this, updateOk);
    updateOk();
}

QString LinkDialog::address() const {
    return m_address->text().trimmed();
}

} // namespace kestrova
