/*
 * Asks for the size of a new table with two spin boxes and OK and Cancel buttons, wired to accept
 * and reject; a caller reads rows() and columns() once the dialog is accepted.
 */
#include "editor/tablesizedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace kestrova {

namespace {
constexpr int kMinimumWidth = 300;
} // namespace

TableSizeDialog::TableSizeDialog(QWidget* parent)
    : QDialog(parent), m_rows(new QSpinBox(this)), m_columns(new QSpinBox(this)) {
    setWindowTitle(tr("Insert Table"));
    // Rows run from 1 to 100 and columns from 1 to 20, and both start at 2, so a caller never gets
    // a size of zero.
    m_rows->setRange(1, 100);
    m_rows->setValue(2);
    m_columns->setRange(1, 20);
    m_columns->setValue(2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Rows:"), m_rows);
    layout->addRow(tr("&Columns:"), m_columns);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Wide enough for its title beside the window system's buttons, in every language.
    setMinimumWidth(kMinimumWidth);
}

int TableSizeDialog::rows() const {
    return m_rows->value();
}
int TableSizeDialog::columns() const {
    return m_columns->value();
}

} // namespace kestrova
