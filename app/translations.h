#pragma once

class QCoreApplication;

namespace kestrova {

// Speaks the system's language where Kestrova ships a translation of it: our own texts from the
// translations built into the program, the standard dialogs' buttons from Qt's, when installed.
// English, the language the texts are written in, needs no translation.
void InstallTranslations(QCoreApplication& app);

} // namespace kestrova
