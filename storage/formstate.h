#pragma once

#include <QString>

namespace kestrova {

class DataFolders;
class FormWindow;
class PasswordProtector;

// The form-state file: everything typed into a window, kept in an INI file whose sections and keys
// come from the window's control names and list headers. `fileName` is a data-file name
// (ResolveDataPath). Text boxes go to section "TEXT" with their line breaks escaped; each list
// view has a section of its own with "SIZE" = rows "x" columns and one key per cell. The masked box
// is stored only in protected form.
//
// The whole window is read or written through one IniDocument, which gives the same file and the
// same values as writing or reading each value on its own.
bool SaveFormState(const DataFolders& folders, QString fileName, const FormWindow& window,
                   const PasswordProtector& protector);
// Stops quietly at the first error (a list without a usable "SIZE"), keeping what it has done:
// the controls after that point in walk order keep their values.
void LoadFormState(const DataFolders& folders, QString fileName, FormWindow& window,
                   const PasswordProtector& protector);

// The escape of line breaks inside one stored value.
QString EscapeLineBreaks(const QString& text);
QString UnescapeLineBreaks(const QString& text);

} // namespace kestrova
