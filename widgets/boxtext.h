#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace kestrova {

// The text of a text box (one-line, plain or rich) as the stored files hold it: line breaks as
// CR LF, whatever Qt's editors use. Any other widget reads as the empty text and ignores a write.
QString BoxText(const QWidget* box);
void SetBoxText(QWidget* box, const QString& text);

// The entries of a list: per row the item's text, then the texts of the columns it holds.
QList<QStringList> TreeRows(const QTreeWidget* list);
void SetTreeRows(QTreeWidget* list, const QList<QStringList>& rows);

} // namespace kestrova
