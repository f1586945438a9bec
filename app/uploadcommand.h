#pragma once

#include <QStringList>

class QTextStream;

namespace kestrova::cli {

// `kestrova-cli upload`: sends files, dependency lists and folders to an FTP server, as the upload
// window's "Upload All" does for a queue made of them.
int runUpload(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace kestrova::cli
