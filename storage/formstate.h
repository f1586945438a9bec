#pragma once

#include "storage/result.h"

#include <QString>
#include <QStringList>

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
//
// A masked box named in `inKeyring` has its secret in the desktop's keyring: the file then holds
// only a mark that says so, and loading leaves the box empty and names it in `inKeyring`.
//
// Saving fails when the file, or the masked box's value, could not be written, and says why; a
// save that worked may still have a notice for the user (a new password key was made).
Result<Done> SaveFormState(const DataFolders& folders, QString fileName, const FormWindow& window,
                           const PasswordProtector& protector, const QStringList& inKeyring = {});
// Loads what can be loaded; the notice tells the user what could not be (a list whose "SIZE"
// cannot be read, cells beyond the list's columns, a password that cannot be opened). A file
// that is no INI text at all (binary, UTF-16, lines ended by CR alone) changes no control and
// is a failure.
Result<Done> LoadFormState(const DataFolders& folders, QString fileName, FormWindow& window,
                           const PasswordProtector& protector, QStringList* inKeyring = nullptr);

// The escape of line breaks inside one stored value.
QString EscapeLineBreaks(const QString& text);
QString UnescapeLineBreaks(const QString& text);

} // namespace kestrova
