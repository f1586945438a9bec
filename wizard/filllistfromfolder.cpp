/*
 * Refills a drop-down from a data folder's listing. The list is cleared first, so a refresh never
 * keeps stale names, and the first entry is selected when there is one.
 */
#include "wizard/filllistfromfolder.h"

#include "storage/datafolders.h"
#include "wizard/wizarddialogs.h"

#include <QComboBox>

namespace kestrova {

void FillListFromFolder(const DataFolders& folders, const QString& folder, const QString& extension,
                        QComboBox* list, WizardDialogs& dialogs) {
    list->clear();
    const FolderEntries entries = ListDataFolder(folders, folder, extension);
    if (!entries.folderExists)
        dialogs.showNotice(MissingFolderMessage(folder));
    list->addItems(entries.names);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

} // namespace kestrova
