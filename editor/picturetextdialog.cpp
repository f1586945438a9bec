/*
 * Asks for a picture's text. The user can type words or tick the box that marks the picture as
 * decorative. Ticking disables the text box. OK is on only when the tick is set or the trimmed
 * text is not empty. text() returns an empty string for a decorative picture, whatever was typed
 * before the tick.
 */
#include "editor/picturetextdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrova {

PictureTextDialog::PictureTextDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(this)),
      m_decorative(new QCheckBox(tr("&Decorative picture: it shows nothing a reader "
                                    "needs, so it has no text"),
                                 this)) {
    setWindowTitle(tr("Picture Text"));
    m_text->setObjectName(QStringLiteral("txtPictureText"));
    m_text->setMinimumWidth(360);
    m_decorative->setObjectName(QStringLiteral("chkDecorative"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    auto* lead = new QLabel(tr("Say in a few words what the picture shows, for "
                               "readers who cannot see it and for search engines."),
                            this);
    lead->setWordWrap(true);
    layout->addRow(lead);
    layout->addRow(tr("&Text:"), m_text);
    layout->addRow(m_decorative);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK needs a text or the tick.
    auto update = [this, buttons] {
        // The box keeps its text while disabled, so unticking brings the earlier words back.
        m_text->setEnabled(!m_decorative->isChecked());
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(m_decorative->isChecked() || !m_text->text().trimmed().isEmpty());
    };
    connect(m_text, &QLineEdit::textChanged, this, update);
    connect(m_decorative, &QCheckBox::toggled, this, update);
    // Run once by hand so that OK starts off while the box is empty.
    update();
}

QString PictureTextDialog::text() const {
    // The tick overrides any typed text. Otherwise the text comes back trimmed: " a cat " gives "a
    // cat".
    return m_decorative->isChecked() ? QString() : m_text->text().trimmed();
}

} // namespace kestrova
