#pragma once

#include "editor/editordialogs.h"

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QPushButton;

namespace kestrova {

// Font, size and colour of the selected text in one dialog.
class FontChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    explicit FontChoiceDialog(const FontChoice& current, QWidget* parent = nullptr);
    FontChoice choice() const;

private:
    void chooseColor();
    void showColor();

    QFontComboBox* m_family;
    QComboBox* m_size;
    QPushButton* m_colorButton;
    QColor m_color;
};

} // namespace kestrova
