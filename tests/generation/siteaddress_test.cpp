// The site address: how the page names itself and its picture in full, and what it tells search
// engines of the product.

#include "generation/pricetext.h"
#include "generation/salespageproject.h"
#include "generation/siteaddress.h"
#include "generation/templateengine.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrova {
namespace {

using test::TestFolder;

const QByteArray kHead = "<VELLORAN_DATA_SITE>[<VELLORAN_DATA_PAGEURL>]"
                         "<script type=\"application/ld+json\"><VELLORAN_DATA_JSONLD></script>"
                         "</VELLORAN_DATA_SITE>"
                         "<VELLORAN_DATA_IMAGE>(<VELLORAN_DATA_IMAGEURL>)</VELLORAN_DATA_IMAGE>";

// The JSON between the page's script tags, parsed; an empty object when it does not parse.
QJsonObject jsonLdOf(const QByteArray& page) {
    const QByteArray start = "<script type=\"application/ld+json\">";
    const qsizetype from = page.indexOf(start);
    const qsizetype to = page.indexOf("</script>", from);
    if (from < 0 || to < 0)
        return {};
    QJsonParseError error;
    const QJsonDocument json =
        QJsonDocument::fromJson(page.mid(from + start.size(), to - from - start.size()), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return json.object();
}

TEST(SiteAddressTest, IsReadAsTheAddressOfAFolder) {
    struct Case {
        QString typed;
        QString site; // empty: no address
        bool problem; // the user is told the address cannot be used
    };
    const QList<Case> cases{
        {"https://thimbleclock.example/", "https://thimbleclock.example/", false},
        {"  https://thimbleclock.example  ", "https://thimbleclock.example/", false},
        {"thimbleclock.example/apps", "https://thimbleclock.example/apps/", false},
        {"HTTP://Thimbleclock.Example/Apps/", "http://thimbleclock.example/Apps/", false},
        {"https://example.com/my apps", "https://example.com/my%20apps/", false},
        {"https://bücher.example/", "https://xn--bcher-kva.example/", false},
        {"", "", false},
        {"   ", "", false},
        {"ftp://thimbleclock.example/", "", true},
        {"https://thimbleclock.example/?from=ads", "", true},
        {"https://thimbleclock.example/#top", "", true},
        {"https:///nohost", "", true},
        {"mailto:sales@thimbleclock.example", "", true},
        // A last part that names a file stands for its folder; a version number does not.
        {"https://tallyhen.example/product/index.htm", "https://tallyhen.example/product/", false},
        {"tallyhen.example/buy.php", "https://tallyhen.example/", false},
        {"https://tallyhen.example/v1.2", "https://tallyhen.example/v1.2/", false},
    };
    for (const Case& c : cases) {
        const Result<std::optional<QUrl>> site = ReadSiteAddress(c.typed);
        EXPECT_EQ(site && *site ? (*site)->toString(QUrl::FullyEncoded) : QString(), c.site)
            << c.typed.toStdString();
        EXPECT_EQ(!site, c.problem) << c.typed.toStdString();
        EXPECT_EQ(!site.error().isEmpty(), c.problem) << c.typed.toStdString();
        // The user hears of an address that cannot be used, or that names a file.
        const bool namesAFile = c.typed.endsWith(".htm") || c.typed.endsWith(".php");
        EXPECT_EQ(!SiteAddressNotice(c.typed).isEmpty(), c.problem || namesAFile)
            << c.typed.toStdString();
    }
    EXPECT_EQ(AddressInSite(QUrl("https://x.example/a/"), "my page#1.htm"),
              "https://x.example/a/my%20page%231.htm");
}

TEST(SiteAddressTest, PricesReadWithTheirCurrency) {
    struct Case {
        QString typed;
        std::optional<Price> price;
    };
    const QList<Case> cases{
        {"$19", Price{"19", "USD"}},
        {"19.00 USD", Price{"19.00", "USD"}},
        {u"€ 24,50"_qs, Price{"24.50", "EUR"}},
        {u"24,50€"_qs, Price{"24.50", "EUR"}},
        {u"£1,299.99"_qs, Price{"1299.99", "GBP"}},
        {"1.299,00 EUR", Price{"1299.00", "EUR"}},
        {"1,299 usd", Price{"1299", "USD"}},
        {"CHF 49", Price{"49", "CHF"}},
        {"US$ 0.5", Price{"0.5", "USD"}},
        {"19", std::nullopt},
        {"Free", std::nullopt},
        {"$19 a month", std::nullopt},
        {"19 XYZ", std::nullopt},
        {"$ 1,29,000", std::nullopt},
        {"$19 USD", std::nullopt},
        {"-$19", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPrice(c.typed), c.price) << c.typed.toStdString();
}

TEST(SiteAddressTest, GivesThePageAndPictureTheirFullAddresses) {
    TestFolder dir;
    SalesPageProject p;
    p.txtSoftwareName = "Thimbleclock";
    p.txtOneLiner = "Time tracking";
    p.txtProductImage = dir.write("day view.png", "png");
    p.txtDownloadURL = "download/trial.zip";
    p.txtMRP = "$79";
    p.txtSpecialPrice = "$49";
    p.txtSiteAddress = "thimbleclock.example/apps";

    const QByteArray page = FillTemplateText(kHead, p, "index.htm");
    EXPECT_TRUE(
        page.startsWith("<VELLORAN_DATA_SITE>[https://thimbleclock.example/apps/index.htm]"))
        << page.constData();
    EXPECT_TRUE(page.endsWith("<VELLORAN_DATA_IMAGE>(https://thimbleclock.example/apps/"
                              "day%20view.png)</VELLORAN_DATA_IMAGE>"));
    const QJsonObject json = jsonLdOf(page);
    EXPECT_EQ(json["@context"].toString(), "https://schema.org");
    EXPECT_EQ(json["@type"].toString(), "SoftwareApplication");
    EXPECT_EQ(json["name"].toString(), "Thimbleclock");
    EXPECT_EQ(json["description"].toString(), "Time tracking");
    EXPECT_EQ(json["url"].toString(), "https://thimbleclock.example/apps/index.htm");
    EXPECT_EQ(json["image"].toString(), "https://thimbleclock.example/apps/day%20view.png");
    EXPECT_EQ(json["downloadUrl"].toString(),
              "https://thimbleclock.example/apps/download/trial.zip");
    const QJsonObject offer = json["offers"].toObject();
    EXPECT_EQ(offer["@type"].toString(), "Offer");
    EXPECT_EQ(offer["price"].toString(), "49");
    EXPECT_EQ(offer["priceCurrency"].toString(), "USD");

    // The list price stands in for an empty offer; a price that reads as none makes no offer.
    p.txtSpecialPrice = "  ";
    EXPECT_EQ(jsonLdOf(FillTemplateText(kHead, p, "index.htm"))["offers"].toObject()["price"],
              "79");
    p.txtSpecialPrice = "Free this week";
    p.txtDownloadURL.clear();
    p.txtOneLiner.clear();
    const QJsonObject bare = jsonLdOf(FillTemplateText(kHead, p, "index.htm"));
    for (const char* key : {"offers", "downloadUrl", "description"})
        EXPECT_FALSE(bare.contains(key)) << key;
}

// A page in German shows the price as German writes it; search engines still read the plain
// number and the currency's code.
TEST(SiteAddressTest, APriceInThePagesLanguageKeepsItsPlainNumberForSearchEngines) {
    SalesPageProject p;
    p.txtSoftwareName = "Thimbleclock";
    p.txtSpecialPrice = "€1,299.00";
    p.txtSiteAddress = "https://thimbleclock.example/";
    p.cmbPageLanguage = "de";
    const QByteArray page = FillTemplateText(kHead + "<VELLORAN_DATA_NEWPRICE>", p, "index.htm");
    EXPECT_TRUE(page.endsWith(u"1.299,00\u00A0€"_qs.toUtf8())) << page.constData();
    const QJsonObject offer = jsonLdOf(page)["offers"].toObject();
    EXPECT_EQ(offer["price"].toString(), "1299.00");
    EXPECT_EQ(offer["priceCurrency"].toString(), "EUR");
}

// Without an address the page is as it was: the site block emptied, the picture named by its file
// name alone; a template that uses none of these marks comes back as before.
TEST(SiteAddressTest, WithoutAnAddressTheSiteBlockIsEmptiedAndThePictureNamedByItsFile) {
    TestFolder dir;
    SalesPageProject p;
    p.txtSoftwareName = "Thimbleclock";
    p.txtProductImage = dir.write("shot.png", "png");
    for (const QString& unusable : {QString(), QStringLiteral("ftp://thimbleclock.example/")}) {
        p.txtSiteAddress = unusable;
        EXPECT_EQ(FillTemplateText(kHead, p, "index.htm"),
                  "<VELLORAN_DATA_SITE></VELLORAN_DATA_SITE>"
                  "<VELLORAN_DATA_IMAGE>(shot.png)</VELLORAN_DATA_IMAGE>");
    }
    p.txtSiteAddress = "https://thimbleclock.example/";
    const QByteArray before =
        "<meta content=\"<VELLORAN_DATA_IMAGE_SOURCE>\"><VELLORAN_DATA_PAGEURL>";
    EXPECT_EQ(FillTemplateText(before, p, "index.htm"), before);
}

// Whatever the user typed, the JSON parses back to it, and nothing in it can end the script
// element or be taken for a mark of the template by a later step.
TEST(SiteAddressTest, JsonLdHoldsAnyTypedTextSafely) {
    SalesPageProject p;
    p.txtSoftwareName = "Say \"hi\" \\ </script><script>alert(1)</script>";
    p.txtOneLiner = QStringLiteral("Tab\there, bell\a, <VELLORAN_DATA_MRPRICE> & <!-- more");
    p.txtMRP = "$1";
    p.txtSiteAddress = "https://x.example/";
    const QByteArray page = FillTemplateText(kHead, p, "index.htm");
    const QJsonObject json = jsonLdOf(page);
    EXPECT_EQ(json["name"].toString(), p.txtSoftwareName);
    EXPECT_EQ(json["description"].toString(), p.txtOneLiner);
    const QByteArray script = page.sliced(page.indexOf("ld+json\">"));
    EXPECT_EQ(script.count("</script"), 1) << script.constData();
    EXPECT_FALSE(script.contains("<!--"));
}

} // namespace
} // namespace kestrova
