// Pages in the buyer's language: the page's lang, the template's own words from the words table of
// its language with English behind it, and prices as the language writes them.

#include "generation/pagewords.h"
#include "generation/pricetext.h"
#include "generation/salespageproject.h"
#include "generation/templateengine.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

// A templates folder with a template and English and German words tables.
struct WordsFolder {
    TestFolder folder;
    QString templatePath = folder.write(QStringLiteral("templates/Plain.htm"), "");

    WordsFolder() {
        folder.write(QStringLiteral("templates/words/en.ini"),
                     "[language]\nname=English\n[words]\nbuy=Buy {product}\nfaq=Questions\n"
                     "only_english=Trial\norder_link=Order now\nsafe=Tom & Jerry's \"<b>\"\n");
        folder.write(QStringLiteral("templates/words/de.ini"),
                     "; German\n[language]\nname=Deutsch\n[words]\nBUY = {product} kaufen\n"
                     "faq=Fragen\norder_link=Jetzt bestellen\nempty=\n");
    }
    QByteArray fill(const QByteArray& text, const SalesPageProject& project) const {
        folder.write(QStringLiteral("templates/Plain.htm"), text);
        return FillTemplate(templatePath, project, QStringLiteral("index.htm"));
    }
};

TEST(PageWordsTest, WordsComeFromTheLanguagesTableWithEnglishBehindIt) {
    const WordsFolder words;
    SalesPageProject p;
    p.txtSoftwareName = QStringLiteral("Acme & Co");
    p.cmbPageLanguage = QStringLiteral("de");
    p.lvwFAQ = {{QStringLiteral("Q1"), QStringLiteral("A1")}, {QStringLiteral("Q2"), {}}};
    // Inside a repeated block too, which is still found and repeated.
    const QByteArray text = "<html lang=\"<VELLORAN_DATA_LANG>\"><VELLORAN_WORD_BUY>|"
                            "<VELLORAN_WORD_only_english>|<VELLORAN_WORD_EMPTY>|"
                            "<VELLORAN_WORD_UNKNOWN>|<VELLORAN_WORD_SAFE>|<VELLORAN_WORD_>|"
                            "<VELLORAN_WORD_FAQ <VELLORAN_DATA_FAQ><h3><VELLORAN_WORD_FAQ>: "
                            "<VELLORAN_DATA_FAQ_QUESTION></h3></VELLORAN_DATA_FAQ>";
    EXPECT_EQ(words.fill(text, p),
              "<html lang=\"de\">Acme & Co kaufen|Trial|<VELLORAN_WORD_EMPTY>|"
              "<VELLORAN_WORD_UNKNOWN>|Tom &amp; Jerry's &quot;&lt;b&gt;&quot;|<VELLORAN_WORD_>|"
              "<VELLORAN_WORD_FAQ <VELLORAN_DATA_FAQ><h3>Fragen: Q1</h3><h3>Fragen: Q2</h3>"
              "</VELLORAN_DATA_FAQ>");

    // A language without a table, and a code that is no language (it could name any file), read
    // as English.
    for (const char* code : {"", "it", "../words/de", "de\"><script>"}) {
        p.cmbPageLanguage = QString::fromLatin1(code);
        EXPECT_EQ(words.fill("<VELLORAN_DATA_LANG>|<VELLORAN_WORD_BUY>", p),
                  QByteArray(*code == 'i' ? "it" : "en") + "|Buy Acme & Co")
            << code;
    }
}

TEST(PageWordsTest, TheOrderLinkSpeaksThePagesLanguage) {
    const WordsFolder words;
    SalesPageProject p;
    p.txtPurchaseURL = QStringLiteral("https://shop.example/buy");
    EXPECT_EQ(words.fill("<VELLORAN_DATA_ORDER_URL>", p),
              "<a href='https://shop.example/buy'>Order now</A>");
    p.cmbPageLanguage = QStringLiteral("de");
    p.txtPurchaseURL = QStringLiteral("sales@acme.example");
    EXPECT_EQ(words.fill("<VELLORAN_DATA_ORDER_URL>", p),
              "<a href='mailto:sales@acme.example'>Jetzt bestellen</A>");
    // Without tables the link says what it always said.
    EXPECT_EQ(FillTemplateText("<VELLORAN_DATA_ORDER_URL>", p),
              "<a href='mailto:sales@acme.example'>Click here to order now</A>");
}

// A project from before pages had a language: English, and its prices exactly as typed.
TEST(PageWordsTest, AProjectThatNamesNoLanguageGivesThePageAsBefore) {
    const WordsFolder words;
    SalesPageProject p;
    p.txtSoftwareName = QStringLiteral("Acme");
    p.txtMRP = QStringLiteral("1.299,00 EUR");
    p.txtSpecialPrice = QStringLiteral("$49");
    EXPECT_EQ(words.fill("<html lang=\"<VELLORAN_DATA_LANG>\"><VELLORAN_WORD_FAQ> "
                         "<s><VELLORAN_DATA_MRPRICE></s> <VELLORAN_DATA_NEWPRICE>",
                         p),
              "<html lang=\"en\">Questions <s>1.299,00 EUR</s> $49");
    p.cmbPageLanguage = QStringLiteral("en");
    EXPECT_EQ(words.fill("<VELLORAN_DATA_MRPRICE>", p), u"EUR\u00A01,299.00"_qs.toUtf8());
}

TEST(PageWordsTest, PricesAreWrittenAsTheLanguageWritesThem) {
    struct Case {
        const char* typed;
        const char* language;
        QString written;
    };
    const Case cases[] = {
        {"€129.00", "de", u"129,00\u00A0€"_qs},
        {"129 EUR", "de", u"129\u00A0EUR"_qs},
        {"$1,299.50", "fr", u"1\u202F299,50\u00A0$"_qs},
        {"€ 49,5", "es", u"49,50\u00A0€"_qs},
        {"1.299,00 EUR", "en", u"EUR\u00A01,299.00"_qs},
        {"US$19", "en", u"US$19"_qs},
        {"£0.99", "de", u"0,99\u00A0£"_qs},
        // What reads as no price, or a number too long to carry exactly, stays as typed.
        {"Free", "de", u"Free"_qs},
        {"19", "de", u"19"_qs},
        {"$19 a month", "de", u"$19 a month"_qs},
        {"$1234567890123456", "de", u"$1234567890123456"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceInLanguage(QString::fromUtf8(c.typed), QString::fromLatin1(c.language)),
                  c.written)
            << c.typed << " in " << c.language;
}

TEST(PageWordsTest, LanguagesListTheirTablesTheFirstLeadingAndEnglishAlways) {
    TestFolder folder;
    const QString templates = folder.makeFolder(QStringLiteral("templates"));
    const auto codes = [&](const QString& first) {
        QStringList listed;
        for (const PageLanguage& language : PageLanguages(templates, first))
            listed.append(language.code + u'=' + language.name);
        return listed;
    };
    EXPECT_EQ(codes(QStringLiteral("de")), QStringList{QStringLiteral("en=English")});

    folder.write(QStringLiteral("templates/words/fr.ini"), "[language]\nname=Français\n");
    folder.write(QStringLiteral("templates/words/de.ini"), "[words]\nbuy=Kaufen\n");
    folder.write(QStringLiteral("templates/words/not a code.ini"), "[language]\nname=Nope\n");
    folder.write(QStringLiteral("templates/words/notes.txt"), "");
    EXPECT_EQ(codes(QStringLiteral("fr")),
              (QStringList{QStringLiteral("fr=Français"), QStringLiteral("de=Deutsch"),
                           QStringLiteral("en=English")}));
    // A program's language the templates do not speak leaves English first.
    EXPECT_EQ(codes(QStringLiteral("ja")),
              (QStringList{QStringLiteral("en=English"), QStringLiteral("de=Deutsch"),
                           QStringLiteral("fr=Français")}));
}

} // namespace
} // namespace kestrova
