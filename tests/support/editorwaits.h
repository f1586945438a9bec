#pragma once

#include "editor/htmleditview.h"
#include "tests/support/waitfor.h"

#include <gtest/gtest.h>
#include <memory>
#include <QWidget>

namespace kestrova::test {

// The visual view's page as HTML text, once the browser has answered.
inline QString VisualHtml(HtmlEditView& view) {
    // Shared, so that an answer after the wait gave up lands nowhere.
    auto answer = std::make_shared<std::optional<std::optional<QString>>>();
    view.readDocument([answer](const std::optional<QString>& html) { *answer = html; });
    EXPECT_TRUE(waitFor([&] { return answer->has_value(); }));
    return answer->value_or(std::nullopt).value_or(QString());
}

// Closes the window as the user does: the editor settles its page's edits first (asking the
// browser, perhaps writing), so the window goes a moment later. False when it is still there
// after a few seconds.
inline bool CloseWindow(QWidget& window) {
    window.close();
    return waitFor([&] { return !window.isVisible(); }, 3000);
}

} // namespace kestrova::test
