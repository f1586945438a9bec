/*
 * Gives the flat button an accessible interface through a factory registered with Qt's
 * accessibility framework. The factory answers only for xpcmdbutton objects. The interface reports
 * a Button role, the caption as its name and the access key as its accelerator, and offers a press
 * action that emits Click.
 */
#include "widgets/xpcmdbuttonaccessible.h"

#include "widgets/xpcmdbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QRegularExpression>

namespace kestrova {

namespace {

class FlatButtonAccessible final : public QAccessibleWidget {
public:
    explicit FlatButtonAccessible(xpcmdbutton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        // A name set on the widget wins. Otherwise each '&' not followed by another is dropped:
        // "&Save" reads "Save", and "A && B" reads "A & B".
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return QString(button()->Caption())
                .remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (kind == QAccessible::Accelerator)
            return QKeySequence::mnemonic(button()->Caption()).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // A disabled button ignores the press, as it ignores the pointer.
        if (action == pressAction() && button()->isEnabled())
            emit button()->Click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    xpcmdbutton* button() const { return static_cast<xpcmdbutton*>(widget()); }
};

QAccessibleInterface* flatButtonFactory(const QString& className, QObject* object) {
    // The class name given here includes the namespace, so the full qualified name is matched.
    if (className == QLatin1String("kestrova::xpcmdbutton") && object && object->isWidgetType())
        return new FlatButtonAccessible(static_cast<xpcmdbutton*>(object));
    return nullptr;
}

} // namespace

void InstallFlatButtonAccessibility() {
    // The static initializer runs once, so the factory is installed at most once.
    static const bool installed = (QAccessible::installFactory(flatButtonFactory), true);
    Q_UNUSED(installed);
}

} // namespace kestrova
