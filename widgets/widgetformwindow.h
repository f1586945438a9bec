#pragma once

#include "storage/formwindow.h"

#include <QPointer>

class QTreeWidget;
class QWidget;

namespace kestrova {

// The form-state view of a real Qt window. Its storable controls are the named descendants of the
// window, in depth-first order of the widget tree (each widget before its children, siblings in
// the order they were created, which for a Designer form is the order of the .ui file):
// - a QLineEdit is a text box, or a masked box when it hides what is typed;
// - a QPlainTextEdit or QTextEdit (not a QTextBrowser) is a multi-line text box, handed over with
//   CR LF line breaks;
// - a QTreeWidget with a visible header is a list view: its header labels are the headers (or the
//   ones set with keepHeaders), and a row is the texts of the columns its item holds.
// Widgets without a name and Qt's own inner parts (names beginning with "qt_") are passed over, and
// so is any control the window leaves out with leaveOut(), such as a read-only status box.
class WidgetFormWindow final : public FormWindow {
public:
    explicit WidgetFormWindow(QWidget* window);

    // Keeps a control out of the form-state file.
    static void leaveOut(QWidget* control);
    // The headers the file names a list's columns by, whatever language the list is shown in:
    // a file written in one language stays readable in every other.
    static void keepHeaders(QTreeWidget* list, const QStringList& headers);

    QList<Control> controls() const override;
    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    QStringList headers(const QString& name) const override;
    QList<Row> rows(const QString& name) const override;
    void setRows(const QString& name, const QList<Row>& rows) override;

private:
    QWidget* control(const QString& name) const;

    QPointer<QWidget> m_window;
};

} // namespace kestrova
