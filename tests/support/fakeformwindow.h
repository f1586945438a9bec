#pragma once

#include "storage/formwindow.h"

#include <QHash>

namespace kestrova::test {

// A window made of named boxes and lists, in the order they are added. It records every change of
// a box's text, so a load's walk can be followed control by control.
class FakeFormWindow final : public FormWindow {
public:
    FakeFormWindow& box(const QString& name, const QString& text = {}, Kind kind = Kind::TextBox) {
        m_controls.append({kind, name});
        m_texts[name] = text;
        return *this;
    }
    FakeFormWindow& list(const QString& name, const QStringList& headers, QList<Row> rows = {}) {
        m_controls.append({Kind::ListView, name});
        m_headers[name] = headers;
        m_rows[name] = rows;
        return *this;
    }

    QList<Control> controls() const override { return m_controls; }
    QString text(const QString& name) const override { return m_texts.value(name); }
    void setText(const QString& name, const QString& text) override {
        m_texts[name] = text;
        m_changes[name].append(text);
    }
    QStringList headers(const QString& name) const override { return m_headers.value(name); }
    QList<Row> rows(const QString& name) const override { return m_rows.value(name); }
    void setRows(const QString& name, const QList<Row>& rows) override {
        m_rows[name] = rows;
        ++m_rowChanges[name];
    }

    QHash<QString, QStringList> m_changes;
    QHash<QString, int> m_rowChanges;

private:
    QList<Control> m_controls;
    QHash<QString, QString> m_texts;
    QHash<QString, QStringList> m_headers;
    QHash<QString, QList<Row>> m_rows;
};

} // namespace kestrova::test
