// Every window and dialog, laid out at its designed size in the language the test runs in (CTest
// runs it in English and in German), shows each of its texts whole: no label, button, box,
// caption or title is cut off by its control.

#include "tests/windows/everywindow.h"
#include "widgets/xpcmdbutton.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>

namespace kestrova::test {
namespace {

// Room the window system's title bar takes beside the title: the icon and three buttons.
constexpr int kTitleBarButtons = 110;
// A box shows at least this many characters of what it holds.
constexpr int kShownCharacters = 12;

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a label's text needs against the room it has, as "needs/has"; empty when it fits.
QString labelCut(const QLabel& label) {
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return {};
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        return needed > label.height()
                   ? QStringLiteral("%1 px high, has %2").arg(needed).arg(label.height())
                   : QString();
    }
    static const QRegularExpression accessKey(QStringLiteral("(^|[^&])&[^&\\s]"));
    if (!label.buddy() && label.textFormat() != Qt::RichText && label.text().contains(accessKey))
        return QStringLiteral("shows its access key's mark, having no box to lead to");
    QString shown = label.text();
    if (Qt::mightBeRichText(shown)) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    } else if (label.buddy()) {
        shown = QString(shown).remove(u'&');
    }
    const int needed = widestLine(label.fontMetrics(), shown);
    const int room = label.contentsRect().width() - 2 * std::max(label.margin(), 0);
    return needed > room ? QStringLiteral("%1 px wide, has %2").arg(needed).arg(room) : QString();
}

QString widthCut(int needed, int has) {
    return needed > has ? QStringLiteral("%1 px wide, has %2").arg(needed).arg(has) : QString();
}

// What of this widget's own text is cut off, or the empty text.
QString cutOff(const QWidget& widget, QString* text) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        *text = label->text();
        return labelCut(*label);
    }
    if (const auto* button = qobject_cast<const xpcmdbutton*>(&widget)) {
        *text = button->Caption();
        return widthCut(button->sizeHint().width(), button->width());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        *text = button->text();
        return text->isEmpty() ? QString() : widthCut(button->sizeHint().width(), button->width());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        *text = group->title();
        return widthCut(group->fontMetrics().horizontalAdvance(group->title()) + 16,
                        group->width());
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) {
        *text = box->text().isEmpty() ? box->placeholderText() : box->text();
        return widthCut(box->fontMetrics().horizontalAdvance(text->left(kShownCharacters)) + 10,
                        box->width());
    }
    if (const auto* choice = qobject_cast<const QComboBox*>(&widget)) {
        *text = choice->currentText();
        return widthCut(choice->fontMetrics().horizontalAdvance(*text) + 36, choice->width());
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        *text = spin->text();
        return widthCut(spin->sizeHint().width(), spin->width());
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            *text = tabs->tabText(i);
            if (const QString cut = widthCut(tabs->fontMetrics().horizontalAdvance(*text) + 16,
                                             tabs->tabRect(i).width());
                !cut.isEmpty())
                return cut;
        }
    }
    return {};
}

QStringList cutTexts(QWidget& window) {
    QStringList cut;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    if (const QString title = widthCut(
            QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarButtons,
            window.frameGeometry().width());
        !title.isEmpty())
        cut.append(QStringLiteral("the title \"%1\": %2").arg(window.windowTitle(), title));
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != &window)
            continue;
        QString text;
        if (const QString where = cutOff(*widget, &text); !where.isEmpty())
            cut.append(QStringLiteral("%1 %2 \"%3\": %4")
                           .arg(QString::fromLatin1(widget->metaObject()->className()),
                                widget->objectName(), text, where));
    }
    return cut;
}

TEST(WindowFit, EveryTextShowsWholeAtTheDesignedSize) {
    EveryWindow windows;
    windows.forEach([](QWidget& window, const std::string& view) {
        for (const QString& cut : cutTexts(window))
            ADD_FAILURE() << view << ": " << cut.toStdString();
    });
}

} // namespace
} // namespace kestrova::test
