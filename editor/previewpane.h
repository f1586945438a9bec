#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;

namespace kestrova {

class PreviewView;

// The Page Preview tab: the preview at the width of a desktop, a tablet or a phone, centred on a
// grey ground, with a selector above it. The choice is kept for the next start.
class PreviewPane final : public QWidget {
    Q_OBJECT
public:
    // The page widths on offer, in CSS pixels; 0 is the whole width of the tab.
    static constexpr int kTabletWidth = 768;
    static constexpr int kPhoneWidth = 390;

    explicit PreviewPane(PreviewView* view, QWidget* parent = nullptr);

    // The width the page is shown at, 0 for the whole tab.
    int pageWidth() const;
    void setPageWidth(int width);

private:
    void showAtWidth(int width);

    PreviewView* m_view;
    QComboBox* m_widths;
    QHBoxLayout* m_stage; // holds the view, centred when narrower than the tab
};

} // namespace kestrova
