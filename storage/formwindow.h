#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrova {

// What the form-state file sees of a window: its storable controls in walk order (the order of the
// window's description), each known by its control name. The wizard, the upload window and the
// command-line companion's project record all present themselves through it.
class FormWindow {
public:
    enum class Kind { TextBox, MaskedBox, ListView };
    struct Control {
        Kind kind;
        QString name;
    };
    // One list row: the item's text, then the sub-items that the item holds.
    using Row = QStringList;

    virtual ~FormWindow() = default;

    virtual QList<Control> controls() const = 0;

    // Text boxes and masked boxes. Multi-line text holds its line breaks as CR LF.
    virtual QString text(const QString& name) const = 0;
    virtual void setText(const QString& name, const QString& text) = 0;

    // List views.
    virtual QStringList headers(const QString& name) const = 0;
    virtual QList<Row> rows(const QString& name) const = 0;
    virtual void setRows(const QString& name, const QList<Row>& rows) = 0;
};

} // namespace kestrova
