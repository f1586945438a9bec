#pragma once

#include "tests/support/waitfor.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>

namespace kestrova::test {

// Answers the upload window's question about what the check of a queued page found with "Upload
// anyway", once it shows; the question's text, or nothing when it never showed.
inline QString UploadAnyway(QWidget& window) {
    QMessageBox* question = nullptr;
    if (!waitFor(
            [&] {
                return (question =
                            window.findChild<QMessageBox*>(QStringLiteral("pageCheckQuestion")));
            },
            10000))
        return {};
    const QString text = question->text();
    for (QAbstractButton* button : question->buttons())
        if (button->text() == QStringLiteral("Upload &anyway"))
            button->click();
    return text;
}

} // namespace kestrova::test
