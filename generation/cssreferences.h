#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace kestrova {

// One address a piece of CSS names, and the form that names it ("url", "@import", "image-set").
struct CssReference {
    QString address;
    QString form;
};

// The addresses a style sheet or style attribute names: url(...), quoted or not; @import with a
// quoted address; the quoted addresses of image-set() (and -webkit-image-set()). Comments and
// other strings name nothing. One pass over the text, so its time grows with its length alone.
QList<CssReference> CssReferences(QStringView css);

} // namespace kestrova
