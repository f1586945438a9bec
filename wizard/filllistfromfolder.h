#pragma once

#include <QString>

class QComboBox;

namespace kestrova {

class DataFolders;
class WizardDialogs;

// Fills a drop-down list with the data files of a folder of the program folder (names ending in
// `extension`, shown without it) and selects the first. A missing folder leaves the list empty
// and tells the user.
void FillListFromFolder(const DataFolders& folders, const QString& folder, const QString& extension,
                        QComboBox* list, WizardDialogs& dialogs);

} // namespace kestrova
