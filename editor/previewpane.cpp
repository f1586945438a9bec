/*
 * Shows the preview view on a grey stage under a bar with a width selector. Picking an entry
 * either fixes the view's width and centres it on the stage, or, for the entry whose data is 0,
 * lets it fill the stage. The choice is saved in the user settings, and the constructor restores
 * it through setPageWidth.
 */
#include "editor/previewpane.h"

#include "editor/previewview.h"
#include "widgets/usersettings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

PreviewPane::PreviewPane(PreviewView* view, QWidget* parent)
    : QWidget(parent), m_view(view), m_widths(new QComboBox(this)) {
    m_widths->setObjectName(QStringLiteral("cmbPreviewWidth"));
    m_widths->addItem(tr("Desktop"), 0);
    m_widths->addItem(tr("Tablet (%1 px)").arg(kTabletWidth), kTabletWidth);
    m_widths->addItem(tr("Phone (%1 px)").arg(kPhoneWidth), kPhoneWidth);
    auto* label = new QLabel(tr("&Width:"), this);
    label->setBuddy(m_widths);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addStretch();
    bar->addWidget(label);
    bar->addWidget(m_widths);

    auto* stage = new QWidget(this);
    stage->setObjectName(QStringLiteral("PreviewStage"));
    stage->setAutoFillBackground(true);
    QPalette ground = stage->palette();
    ground.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    stage->setPalette(ground);
    m_stage = new QHBoxLayout(stage);
    m_stage->setContentsMargins(0, 0, 0, 0);
    m_stage->addWidget(view);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(stage, 1);

    // Any change of index applies the width and saves it, whether the user makes it or
    // setPageWidth does.
    connect(m_widths, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int width = m_widths->itemData(index).toInt();
        showAtWidth(width);
        UserSettings().setPreviewWidth(width);
    });
    setPageWidth(UserSettings().previewWidth());
}

int PreviewPane::pageWidth() const {
    return m_widths->currentData().toInt();
}

void PreviewPane::setPageWidth(int width) {
    const int index = m_widths->findData(width);
    // A width with no entry, such as 500 from the settings, falls back to entry 0, the desktop.
    // showAtWidth is then called with the entry's own width, because an unchanged index fires no
    // signal.
    m_widths->setCurrentIndex(index < 0 ? 0 : index);
    showAtWidth(pageWidth());
}

void PreviewPane::showAtWidth(int width) {
    // Width 0 undoes an earlier fixed width by restoring both limits. The empty alignment then
    // lets the stage layout stretch the view across the stage.
    if (width > 0) {
        m_view->setFixedWidth(width);
    } else {
        m_view->setMinimumWidth(0);
        m_view->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_stage->setAlignment(m_view, width > 0 ? Qt::AlignHCenter : Qt::Alignment());
}

} // namespace kestrova
