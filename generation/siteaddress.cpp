#include "generation/siteaddress.h"

#include <QCoreApplication>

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

} // namespace

Result<std::optional<QUrl>> ReadSiteAddress(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::optional<QUrl>();
    // An address typed without its scheme is a secure one: social networks load no other.
    QUrl site(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text,
              QUrl::TolerantMode);
    const bool web =
        site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https");
    if (!site.isValid() || !web || site.host().isEmpty() || !site.userInfo().isEmpty() ||
        site.hasQuery() || site.hasFragment())
        return Failure{unusable(typed)};
    if (!site.path().endsWith(u'/'))
        site.setPath(site.path(QUrl::FullyEncoded) + u'/', QUrl::TolerantMode);
    return std::optional<QUrl>(site);
}

QString AddressInSite(const QUrl& site, const QString& fileName) {
    QUrl address = site;
    address.setPath(site.path(QUrl::FullyEncoded) +
                        QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                    QUrl::TolerantMode);
    return address.toString(QUrl::FullyEncoded);
}

} // namespace kestrova
