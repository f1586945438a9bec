#pragma once

#include "editor/frmmain.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kestrova::test {

// Every window and dialog of the program, made as the program makes it, over an editor window of
// a program folder of its own with the shipped templates and the sample project.
class EveryWindow final {
public:
    EveryWindow();
    ~EveryWindow();

    // Shows each window and dialog at its designed size and calls `check` once per view of it: each
    // tab of the editor, each step of the wizard (holding the sample project), the wizard's frame
    // for loading a project; `view` names what is shown, for failure messages.
    void forEach(const std::function<void(QWidget& window, const std::string& view)>& check);

private:
    TestFolder m_program;
    std::unique_ptr<frmMain> m_editor;
};

} // namespace kestrova::test
