/*
 * Turns a typed site address into the URL of a folder through one private reader, read.
 * ReadSiteAddress and SiteAddressNotice both use its result, so the address accepted and the
 * message about it always agree. AddressInSite then appends a percent-encoded file name to such a
 * folder.
 */
#include "generation/siteaddress.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kestrova {

namespace {

QString unusable(const QString& typed) {
    return QCoreApplication::translate(
               "kestrova::Generation",
               "The web address of the page's site, \"%1\", is not the address of a "
               "site (such as https://www.example.com/), so the page names neither "
               "itself nor its picture in full. Correct it on the wizard's first step "
               "and generate the page again.")
        .arg(typed);
}

// The typed address read, and the name of the file its last part named, if it named one.
struct Reading {
    // An empty optional for blank text, a Failure carrying the user's message, or the folder's
    // URL.
    Result<std::optional<QUrl>> site;
    QString fileNamed;
};

// A last part with an extension that begins with a letter ("index.htm", "buy.php"), not a
// version number ("v1.2") nor a hidden name (".well-known").
bool namesAFile(const QString& part) {
    // Examples: "index.htm" matches; "v1.2" fails because its extension starts with a digit;
    // ".well-known" fails on its leading dot; "a.tar.gz" matches on ".gz".
    static const QRegularExpression file(QStringLiteral(R"(^[^.].*\.[A-Za-z][A-Za-z0-9]{0,4}$)"));
    return file.match(part).hasMatch();
}

Reading read(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {std::optional<QUrl>(), {}};
    // An address typed without its scheme is a secure one: social networks load no other.
    QUrl site(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text,
              QUrl::TolerantMode);
    const bool web =
        site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https");
    // Any of these makes the text unusable as a folder: a non-web scheme, no host, a user name, or
    // a query or fragment that would sit between the folder and the page's name.
    if (!site.isValid() || !web || site.host().isEmpty() || !site.userInfo().isEmpty() ||
        site.hasQuery() || site.hasFragment())
        return {Failure{unusable(typed)}, {}};
    QString path = site.path(QUrl::FullyEncoded);
    QString fileNamed;
    if (!path.endsWith(u'/')) {
        // The file name is taken from the decoded path, for the notice, while truncation works on
        // the encoded path that is set back.
        if (namesAFile(site.path().section(u'/', -1))) {
            fileNamed = site.path().section(u'/', -1);
            path.truncate(path.lastIndexOf(u'/') + 1);
        } else {
            path += u'/';
        }
        site.setPath(path, QUrl::TolerantMode);
    }
    return {std::optional<QUrl>(site), fileNamed};
}

} // namespace

Result<std::optional<QUrl>> ReadSiteAddress(const QString& typed) {
    return read(typed).site;
}

QString SiteAddressNotice(const QString& typed) {
    const Reading reading = read(typed);
    if (!reading.site)
        return reading.site.error();
    if (reading.fileNamed.isEmpty())
        return {};
    return QCoreApplication::translate(
               "kestrova::Generation",
               "The web address of the page's site, \"%1\", ends in the name of a file, %2, so it "
               "is read as that file's folder, %3: the page names itself and its picture there. "
               "If the page goes to another folder, correct the address on the wizard's first "
               "step and generate the page again.")
        .arg(typed.trimmed(), reading.fileNamed, (*reading.site)->toString(QUrl::FullyEncoded));
}

QString AddressInSite(const QUrl& site, const QString& fileName) {
    QUrl address = site;
    // With a site from ReadSiteAddress, whose path ends in '/', the file lands inside that folder;
    // for example "My Page.htm" is added as "My%20Page.htm".
    address.setPath(site.path(QUrl::FullyEncoded) +
                        QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                    QUrl::TolerantMode);
    return address.toString(QUrl::FullyEncoded);
}

} // namespace kestrova
