#pragma once

#include <QDialog>

class QSpinBox;

namespace kestrova {

// Asks for the rows and columns of a new table.
class TableSizeDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TableSizeDialog(QWidget* parent = nullptr);
    int rows() const;
    int columns() const;

private:
    QSpinBox* m_rows;
    QSpinBox* m_columns;
};

} // namespace kestrova
