#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kestrova {

// Asks for the text of a picture being inserted (its alt text), or for a tick that the picture is
// only decoration, so that every picture of the page says what it shows or says it shows nothing.
class PictureTextDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PictureTextDialog(QWidget* parent = nullptr);
    // The text, or the empty text for a decorative picture.
    QString text() const;

    QLineEdit* txtPictureText() const { return m_text; }
    QCheckBox* chkDecorative() const { return m_decorative; }

private:
    QLineEdit* m_text;
    QCheckBox* m_decorative;
};

} // namespace kestrova
