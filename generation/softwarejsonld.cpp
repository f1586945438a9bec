#include "generation/softwarejsonld.h"

#include "generation/pricetext.h"
#include "generation/salespageproject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kestrova {

namespace {

void putIfFilled(QJsonObject& object, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty())
        object.insert(key, value);
}

// The offer's price, or the list price when there is no offer.
QString offeredPrice(const SalesPageProject& project) {
    return project.txtSpecialPrice.trimmed().isEmpty() ? project.txtMRP : project.txtSpecialPrice;
}

} // namespace

QByteArray SoftwareJsonLd(const SalesPageProject& project, const QString& pageAddress,
                          const QString& pictureAddress) {
    QJsonObject software{
        {QStringLiteral("@context"), QStringLiteral("https://schema.org")},
        {QStringLiteral("@type"), QStringLiteral("SoftwareApplication")},
        {QStringLiteral("name"), project.txtSoftwareName},
        {QStringLiteral("url"), pageAddress},
    };
    putIfFilled(software, QStringLiteral("description"), project.txtOneLiner);
    putIfFilled(software, QStringLiteral("image"), pictureAddress);
    // A download address relative to the page is read from where the page stands.
    const QString download = project.txtDownloadURL.trimmed();
    if (const QUrl downloadUrl = QUrl(pageAddress).resolved(QUrl(download));
        !download.isEmpty() && downloadUrl.isValid())
        software.insert(QStringLiteral("downloadUrl"), downloadUrl.toString(QUrl::FullyEncoded));
    if (const std::optional<Price> price = ReadPrice(offeredPrice(project)))
        software.insert(QStringLiteral("offers"),
                        QJsonObject{{QStringLiteral("@type"), QStringLiteral("Offer")},
                                    {QStringLiteral("price"), price->amount},
                                    {QStringLiteral("priceCurrency"), price->currency}});
    QByteArray json = QJsonDocument(software).toJson(QJsonDocument::Compact);
    // Outside strings JSON holds none of these, so every one stands inside a string.
    json.replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026");
    return json;
}

} // namespace kestrova
