/*
 * Dialog that shows one font family, one of the seven HTML font sizes and a text colour, starting
 * from a given FontChoice and handing back the edited one through choice().
 */
#include "editor/fontchoicedialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace kestrova {

namespace {
// The seven HTML font sizes with the point sizes browsers give them.
constexpr int kPointSizes[] = {8, 10, 12, 14, 18, 24, 36};
} // namespace

// Each size item shows text such as "3 (12 pt)" and carries the HTML size as its data. An
// out-of-range size is clamped, so 0 selects 1 and 9 selects 7. An empty family leaves the font
// box as it starts.
FontChoiceDialog::FontChoiceDialog(const FontChoice& current, QWidget* parent)
    : QDialog(parent), m_family(new QFontComboBox(this)), m_size(new QComboBox(this)),
      m_colorButton(new QPushButton(this)), m_color(current.color) {
    setWindowTitle(tr("Font"));
    if (!current.family.isEmpty())
        m_family->setCurrentFont(QFont(current.family));
    for (int size = 1; size <= 7; ++size)
        m_size->addItem(tr("%1 (%2 pt)").arg(size).arg(kPointSizes[size - 1]), size);
    m_size->setCurrentIndex(qBound(1, current.size, 7) - 1);
    showColor();
    connect(m_colorButton, &QPushButton::clicked, this, &FontChoiceDialog::chooseColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Font:"), m_family);
    // A name may be typed too: the box it goes in is named as the choice is.
    m_family->lineEdit()->setAccessibleName(tr("Font"));
    layout->addRow(tr("&Size:"), m_size);
    layout->addRow(tr("&Colour:"), m_colorButton);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FontChoice FontChoiceDialog::choice() const {
    return {m_family->currentFont().family(), m_size->currentData().toInt(), m_color};
}

void FontChoiceDialog::chooseColor() {
    const QColor color = QColorDialog::getColor(m_color, this, tr("Text Colour"));
    // An invalid colour means the colour dialog was cancelled, so the old colour stays.
    if (color.isValid()) {
        m_color = color;
        showColor();
    }
}

void FontChoiceDialog::showColor() {
    // The button shows the colour as a 32 by 16 swatch and as its name in capitals, e.g. #FF8000.
    QPixmap swatch(32, 16);
    swatch.fill(m_color);
    m_colorButton->setIcon(swatch);
    m_colorButton->setText(m_color.name().toUpper());
}

} // namespace kestrova
