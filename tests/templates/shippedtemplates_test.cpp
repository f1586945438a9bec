// The page templates and the sample project that ship with the program: every template fills
// into a valid page, from the full sample project and from a project that holds only a name.

#include "generation/pagecheck.h"
#include "generation/pagegeneration.h"
#include "generation/salespageproject.h"
#include "storage/datafolders.h"
#include "storage/formstate.h"
#include "storage/passwordprotector.h"
#include "tests/support/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kestrova {
namespace {

const QStringList kBlocks{
    "VELLORAN_DATA_TESTIMONIAL_1", "VELLORAN_DATA_TESTIMONIAL_2",    "VELLORAN_DATA_IMAGE",
    "VELLORAN_DATA_FAQ",           "VELLORAN_DATA_FEATURES",         "VELLORAN_DATA_TRY",
    "VELLORAN_DATA_NOT_CONVINCED", "VELLORAN_DATA_TRY_REQUIREMENTS", "VELLORAN_DATA_TRY_PROBLEMS",
    "VELLORAN_DATA_SITE",          "VELLORAN_DATA_ORDER_NOW",        "VELLORAN_DATA_IMAGE_WEBP",
};

const QStringList kPlaceholders{
    "VELLORAN_DATA_KEYWORD",
    "VELLORAN_DATA_INFO",
    "VELLORAN_DATA_SOFTWARENAME",
    "VELLORAN_DATA_ONELINER",
    "VELLORAN_PROBLEM",
    "VELLORAN_DATA_SOLUTION",
    "VELLORAN_DATA_AFFILIATEURL",
    "VELLORAN_DATA_SUPPORTURL",
    "VELLORAN_DATA_TESTIMONIAL_INFO_1",
    "VELLORAN_DATA_TESTIMONIAL_NAME_1",
    "VELLORAN_DATA_TESTIMONIAL_CONTACT_1",
    "VELLORAN_DATA_BENEFITS",
    "VELLORAN_DATA_WHYBETTER",
    "VELLORAN_DATA_IMAGE_SOURCE",
    "VELLORAN_DATA_IMAGE_CAPTION",
    "VELLORAN_DATA_FAQ_QUESTION",
    "VELLORAN_DATA_FAQ_ANSWER",
    "VELLORAN_DATA_FEATURES_NAME",
    "VELLORAN_DATA_FEATURES_DETAILS",
    "VELLORAN_DATA_TESTIMONIAL_INFO_2",
    "VELLORAN_DATA_TESTIMONIAL_NAME_2",
    "VELLORAN_DATA_TESTIMONIAL_CONTACT_2",
    "VELLORAN_DATA_MRPRICE",
    "VELLORAN_DATA_ORDER_END_DATE",
    "VELLORAN_DATA_NEWPRICE",
    "VELLORAN_DATA_ORDER_URL",
    "VELLORAN_DATA_TRY_MOTIVATION",
    "VELLORAN_DATA_TRY_REQUIREMENTS_DATA",
    "VELLORAN_DATA_TRY_PROBLEMS_DATA",
    "VELLORAN_DATA_TRYURL",
    "VELLORAN_DATA_NOT_CONVINCED_DATA",
    "VELLORAN_DATA_ORDER_NOW_DATA",
    "VELLORAN_DATA_COPYRIGHT",
    "VELLORAN_DATA_PAGEURL",
    "VELLORAN_DATA_IMAGEURL",
    "VELLORAN_DATA_JSONLD",
    "VELLORAN_DATA_IMAGESRCSET",
    "VELLORAN_DATA_IMAGEWIDTH",
    "VELLORAN_DATA_IMAGEHEIGHT",
};

const QString kSampleProject = QStringLiteral("Thimbleclock");

QString shippedFolder(const QString& name) {
    return test::sourceFolder() + u'/' + name;
}

QStringList shippedTemplates() {
    QStringList names;
    for (const QString& file : QDir(shippedFolder("templates")).entryList({"*.htm"}, QDir::Files))
        names.append(file.chopped(4));
    return names;
}

// With its subfolders (the templates' words tables).
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + file, to + u'/' + file)) << file.toStdString();
    for (const QString& folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(from + u'/' + folder, to + u'/' + folder);
}

// A program folder of its own with copies of the shipped templates and sample project.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        copyFolder(shippedFolder("templates"), m_home.file("templates"));
        copyFolder(shippedFolder("sites"), m_home.file("sites"));
        ASSERT_FALSE(shippedTemplates().isEmpty());
    }

    SalesPageProject sampleProject() const {
        SalesPageProject project;
        ProjectForm form(project);
        const Result<Done> loaded = LoadFormState(m_folders, kSampleProject + ".ini", form,
                                                  PasswordProtector(m_home.file("test.key")));
        EXPECT_TRUE(loaded) << loaded.error().toStdString();
        return project;
    }

    QString generate(const QString& templateName, const SalesPageProject& project,
                     const QString& pageName) const {
        const QString page = m_home.makeFolder(templateName + "-" + pageName) + "/index.htm";
        const Result<GeneratedPage> result =
            GenerateTemplateBasedPage(m_folders, project, templateName, page);
        EXPECT_TRUE(result) << result.error().toStdString();
        return page;
    }

    SalesPageProject everyFieldProject(QStringList* words) const;

    test::TestFolder m_home;
    DataFolders m_folders{m_home.path()};
};

// What remains of the page once the block markers, which stay in every page, are taken out.
QByteArray withoutBlockMarkers(QByteArray page) {
    static const QRegularExpression marker("</?(" + kBlocks.join(u'|') + ")>",
                                           QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(page).remove(marker).toUtf8();
}

// Tidy's exit status is 2 when it finds errors. Of its warnings, only those that empty fields
// bring are expected: a body begun without its tag when the picture block is emptied, a link or
// picture without an address, an element left empty; and two attributes newer than Debian's tidy
// (sizes on <source>, fetchpriority). Any other warning points at a broken page structure (an
// element not closed, a stray end tag).
void expectTidyFindsNoFaults(const QString& page) {
    const QString tidy = QStandardPaths::findExecutable("tidy");
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    QProcess process;
    process.start(tidy, {"-q", "-e", page});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString report = QString::fromUtf8(process.readAllStandardError());
    EXPECT_LT(process.exitCode(), 2) << report.toStdString();
    static const QRegularExpression expected(
        R"re(Warning: (inserting implicit <body>|<(a|img)> attribute "(href|src|width|height)" lacks value|)re"
        R"re(trimming empty <\w+>|<source> proprietary attribute "sizes"|)re"
        R"re(<img> proprietary attribute "fetchpriority")$)re");
    for (const QString& line : report.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(expected.match(line).hasMatch()) << line.toStdString();
}

TEST_F(ShippedTemplates, UseEveryPlaceholderAndKeepEveryBlockMarkerInAComment) {
    for (const QString& name : shippedTemplates()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray text = test::TestFolder::read(m_folders.templateFile(name));
        for (const QString& placeholder : kPlaceholders)
            EXPECT_TRUE(text.contains(('<' + placeholder + '>').toUtf8()))
                << placeholder.toStdString();
        for (const QString& block : kBlocks) {
            EXPECT_TRUE(text.contains(("<!--<" + block + ">-->").toUtf8())) << block.toStdString();
            EXPECT_TRUE(text.contains(("<!--</" + block + ">-->").toUtf8())) << block.toStdString();
        }
    }
}

TEST_F(ShippedTemplates, SampleProjectHoldsEveryFieldAndEntry) {
    const QByteArray file = test::TestFolder::read(m_folders.dataFilePath(kSampleProject + ".ini"));

    SalesPageProject project = sampleProject();
    EXPECT_EQ(project.txtSoftwareName, kSampleProject);
    // Byte for byte the file the wizard writes for this project: every text box, the lists in the
    // wizard's order, CR LF line ends.
    ProjectForm form(project);
    ASSERT_TRUE(SaveFormState(m_folders, "Saved again.ini", form,
                              PasswordProtector(m_home.file("test.key"))));
    EXPECT_EQ(test::TestFolder::read(m_folders.dataFilePath("Saved again.ini")), file);

    EXPECT_GE(project.lvwTestimonial.size(), 3) << "both testimonial places are filled";
    EXPECT_FALSE(project.lvwFAQ.isEmpty());
    EXPECT_FALSE(project.lvwFeatures.isEmpty());
    for (const auto& list : {project.lvwTestimonial, project.lvwFAQ, project.lvwFeatures})
        for (const QStringList& entry : list)
            EXPECT_FALSE(entry.contains(QString())) << entry.join(" | ").toStdString();
}

// The projects every template is filled from, with the picture file name that the page's picture
// block should carry (none: the block is emptied) and the site's address the page is named in
// (none: the page names itself nowhere).
struct PageCase {
    const char* name;
    std::function<SalesPageProject(SalesPageProject sample)> project;
    std::optional<QByteArray> picture;
    QByteArray site;
};

const PageCase kPageCases[] = {
    {"sample", [](SalesPageProject sample) { return sample; }, "Thimbleclock.png", ""},
    {"name-only",
     [](const SalesPageProject&) {
         SalesPageProject project;
         project.txtSoftwareName = QStringLiteral("Solo");
         return project;
     },
     std::nullopt, ""},
    // The trial's two notes emptied inside a filled trial section, one testimonial, and a picture
    // path that names no file (the block stays, with an empty source).
    {"partly-filled",
     [](SalesPageProject sample) {
         sample.txtDownloadRequirements.clear();
         sample.txtDownloadHelp = QStringLiteral("   ");
         sample.lvwTestimonial.resize(1);
         sample.txtProductImage = QStringLiteral("sites/no such picture.png");
         return sample;
     },
     "", ""},
    {"sample with its site address",
     [](SalesPageProject sample) {
         sample.txtSiteAddress = QStringLiteral("thimbleclock.example");
         return sample;
     },
     "Thimbleclock.png", "https://thimbleclock.example/"},
    {"name-only with a site address",
     [](const SalesPageProject&) {
         SalesPageProject project;
         project.txtSoftwareName = QStringLiteral(R"(Solo \ Edition)");
         project.txtSiteAddress = QStringLiteral("https://solo.example/apps");
         return project;
     },
     std::nullopt, "https://solo.example/apps/"},
};

// What search engines read of the product: one script of JSON-LD, which must parse.
QJsonObject softwareOf(const QByteArray& page) {
    static const QRegularExpression script(R"(<script type="application/ld\+json">(.*?)</script>)",
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = script.match(QString::fromUtf8(page));
    EXPECT_TRUE(match.hasMatch());
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(match.captured(1).toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return json.object();
}

// With a site address the page names itself in full (canonical, og:url and JSON-LD); without one
// it carries none of them.
void expectTheSiteAddressParts(const QByteArray& text, const PageCase& pageCase,
                               const SalesPageProject& project) {
    const QByteArray page = pageCase.site + "index.htm";
    if (pageCase.site.isEmpty()) {
        for (const char* part : {"canonical", "og:url", "ld+json"})
            EXPECT_FALSE(text.contains(part)) << part;
        return;
    }
    EXPECT_TRUE(text.contains(R"(<link rel="canonical" href=")" + page + '"'));
    EXPECT_TRUE(text.contains(R"(<meta property="og:url" content=")" + page + '"'));
    const QJsonObject software = softwareOf(text);
    EXPECT_EQ(software["@type"].toString(), "SoftwareApplication");
    EXPECT_EQ(software["name"].toString(), project.txtSoftwareName);
    EXPECT_EQ(software["url"].toString(), QString::fromUtf8(page));
}

// The check before publishing finds nothing that breaks the page online; a page named in its site
// gives social networks a picture they load.
void expectTheCheckFindsNoError(const QString& page, bool named) {
    const Result<CheckedPage> checked = CheckPage(page);
    ASSERT_TRUE(checked) << checked.error().toStdString();
    for (const PageFinding& finding : checked->findings) {
        EXPECT_EQ(finding.severity, PageFinding::Severity::Warning) << finding.line().toStdString();
        EXPECT_FALSE(named && finding.text.contains("og:image")) << finding.line().toStdString();
    }
}

// The product picture comes in the sizes the screen needs, with its own size so nothing shifts as
// it arrives, first of all the page loads; the sample screenshot (1280 x 800) has two web sizes.
// A picture that names no file keeps neither sizes nor a WebP source.
void expectThePictureMarkup(const QByteArray& text, const QString& page, bool found) {
    static const QRegularExpression img(
        R"re(<picture>\s*<!--<VELLORAN_DATA_IMAGE_WEBP>(?:-->(<source [^>]*>)<!--)?)re"
        R"re(</VELLORAN_DATA_IMAGE_WEBP>-->\s*<img ([^>]*)>\s*</picture>)re");
    const QRegularExpressionMatch match = img.match(QString::fromUtf8(text));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_TRUE(match.captured(2).contains(R"(fetchpriority="high")"));
    if (!found) {
        EXPECT_TRUE(match.captured(1).isEmpty());
        return;
    }
    EXPECT_TRUE(match.captured(2).contains(R"(width="1280" height="800")"));
    const QString source = match.captured(1);
    EXPECT_TRUE(source.startsWith(R"(<source type="image/webp" srcset="Thimbleclock-480.webp )"
                                  R"(480w, Thimbleclock-960.webp 960w" sizes=")"))
        << source.toStdString();
    const QString folder = QFileInfo(page).absolutePath();
    for (const char* name : {"Thimbleclock-480.webp", "Thimbleclock-960.webp"})
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + QLatin1String(name))) << name;
}

TEST_F(ShippedTemplates, FillIntoValidPagesWithEveryPlaceholderReplaced) {
    const SalesPageProject sample = sampleProject();
    for (const PageCase& pageCase : kPageCases) {
        const SalesPageProject project = pageCase.project(sample);
        for (const QString& name : shippedTemplates()) {
            SCOPED_TRACE(name.toStdString() + " from the " + pageCase.name + " project");
            const QString page = generate(name, project, pageCase.name);
            const QByteArray text = test::TestFolder::read(page);
            EXPECT_FALSE(withoutBlockMarkers(text).contains("VELLORAN"));
            if (pageCase.picture) {
                // One picture block gives both the shared link's image and the visible picture.
                EXPECT_TRUE(text.contains(R"(property="og:image" content=")" + pageCase.site +
                                          *pageCase.picture + '"'));
                EXPECT_TRUE(text.contains(R"(<img src=")" + *pageCase.picture + '"'));
                expectThePictureMarkup(text, page, !pageCase.picture->isEmpty());
            } else {
                EXPECT_FALSE(text.contains("og:image"));
                EXPECT_FALSE(text.contains(R"(<img src="")"));
            }
            expectTheSiteAddressParts(text, pageCase, project);
            expectTidyFindsNoFaults(page);
            expectTheCheckFindsNoError(page, !pageCase.site.isEmpty());
        }
    }
}

// A project that fills each text box and each column of each list with a word of its own, in
// `words`. The boxes that ask for nothing of the page are left out: the page's own path, the
// template's name and the list editors' entry boxes, whose text reaches the page through the
// lists; and the page's language, which is no text of the page.
SalesPageProject ShippedTemplates::everyFieldProject(QStringList* words) const {
    const QStringList notOnThePage{
        "txtGeneratedPage", "GeneratedPageSHA256", "cmbTemplates",
        "txtFAQQuestion",   "txtFAQAnswer",        "txtFeatureName",
        "txtFeatureDetail", "txtTestimonialName",  "txtTestimonialAdditionalInfo",
        "txtTestimonial",   "cmbPageLanguage",
    };
    SalesPageProject project;
    ProjectForm form(project);
    for (const QString& field : ProjectLayout::textBoxes()) {
        if (notOnThePage.contains(field))
            continue;
        const QString word = "word" + field.toLower();
        words->append(word);
        form.setText(field, word);
    }
    // The fields a page uses as addresses and files hold their word where such a value may.
    const auto addressOf = [](const QString& word) { return "https://" + word + ".example/"; };
    project.txtSiteAddress = addressOf("wordtxtsiteaddress");
    project.txtPurchaseURL = addressOf("wordtxtpurchaseurl");
    project.txtDownloadURL = addressOf("wordtxtdownloadurl");
    project.txtProductImage = m_home.file("wordtxtproductimage.png");
    if (!QFile::exists(project.txtProductImage)) {
        EXPECT_TRUE(QFile::copy(m_home.file("sites/Thimbleclock.png"), project.txtProductImage));
    }
    for (const QString& list : ProjectLayout::lists()) {
        QList<QStringList> rows;
        // Three testimonials fill both of the page's places for them.
        for (int row = 0; row < 3; ++row) {
            QStringList columns;
            for (int column = 0; column < ProjectLayout::headers(list).size(); ++column)
                columns.append(
                    QStringLiteral("word%1row%2column%3").arg(list).arg(row).arg(column));
            words->append(columns);
            rows.append(columns);
        }
        form.setRows(list, rows);
    }
    return project;
}

// What the wizard asks for reaches every page: each field, filled with a word of its own, shows
// in the page, and so does the page's language.
TEST_F(ShippedTemplates, ShowEveryFieldTheWizardAsksFor) {
    QStringList words;
    SalesPageProject project = everyFieldProject(&words);
    project.cmbPageLanguage = QStringLiteral("fr");
    words.append(R"(<html lang="fr">)");
    for (const QString& name : shippedTemplates()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray page = test::TestFolder::read(generate(name, project, "every-field"));
        for (const QString& word : words)
            EXPECT_TRUE(page.contains(word.toUtf8())) << word.toStdString();
    }
}

// The words of a table's [words] section, by key, as its file holds them.
QMap<QString, QString> wordsOf(const QString& table) {
    QMap<QString, QString> words;
    bool inWords = false;
    for (const QString& line : QString::fromUtf8(test::TestFolder::read(table)).split(u'\n')) {
        if (line.startsWith(u'['))
            inWords = line.trimmed() == u"[words]";
        else if (inWords && line.contains(u'='))
            words.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return words;
}

// Runs of letters and digits, the unit in which a page's words are compared.
QStringList tokensOf(const QString& text) {
    static const QRegularExpression token(R"([\p{L}\p{N}_]+)");
    QStringList tokens;
    for (auto match = token.globalMatch(text); match.hasNext();)
        tokens.append(match.next().captured());
    return tokens;
}

// What a reader sees or hears of a page: its text outside scripts and styles, and the labels and
// alternative texts of its elements (the escapes a table's words are written with are no words).
QStringList readableTokens(const QByteArray& page) {
    QString text = QString::fromUtf8(page);
    for (const char* escaped : {"&amp;", "&lt;", "&gt;", "&quot;"})
        text.replace(QLatin1String(escaped), QStringLiteral(" "));
    static const QRegularExpression hidden(R"(<!--.*?-->|<script.*?</script>|<style.*?</style>)",
                                           QRegularExpression::DotMatchesEverythingOption);
    text.remove(hidden);
    static const QRegularExpression label(R"re(\b(?:aria-label|alt|title)="([^"]*)")re");
    QStringList tokens;
    for (auto match = label.globalMatch(text); match.hasNext();)
        tokens += tokensOf(match.next().captured(1));
    static const QRegularExpression tag("<[^>]*>");
    return tokens + tokensOf(text.remove(tag));
}

// The page languages that ship, and the words each writes as English does, on purpose: a word
// left in English by mistake is not among them.
struct ShippedLanguage {
    QString code;
    QStringList sameAsEnglish;
};
const ShippedLanguage kShippedLanguages[] = {
    {"en", {}},
    {"de", {"faq", "support"}},
    {"fr", {"nav_label", "questions", "faq"}},
    {"es", {}},
};

// Every table holds every word of the English one, its own and not English, with the product's
// name where English has it.
TEST_F(ShippedTemplates, WordsTablesAreCompleteAndTranslated) {
    const QString folder = shippedFolder("templates/words");
    const QMap<QString, QString> english = wordsOf(folder + "/en.ini");
    ASSERT_FALSE(english.isEmpty());
    for (const ShippedLanguage& language : kShippedLanguages) {
        SCOPED_TRACE(language.code.toStdString());
        const QMap<QString, QString> words = wordsOf(folder + u'/' + language.code + ".ini");
        EXPECT_EQ(words.keys(), english.keys());
        for (auto word = english.cbegin(); word != english.cend(); ++word) {
            const QString own = words.value(word.key());
            EXPECT_FALSE(own.isEmpty()) << word.key().toStdString();
            EXPECT_EQ(own.count("{product}"), word.value().count("{product}"))
                << word.key().toStdString();
            if (language.code != "en") {
                EXPECT_EQ(own == word.value(), language.sameAsEnglish.contains(word.key()))
                    << word.key().toStdString() << ": " << own.toStdString();
            }
        }
    }
}

// Each template in each language: the page says its language, every word a reader meets is the
// user's own or one of that language's table (none left in English, none written into the
// template), and the page is sound (tidy, the check) from the sample project.
TEST_F(ShippedTemplates, SpeakEveryLanguageOfTheWordsTables) {
    QStringList fieldWords;
    SalesPageProject everyField = everyFieldProject(&fieldWords);
    SalesPageProject sample = sampleProject();
    // The numbers of Folio's chapters are no words of any language.
    const QStringList numerals{"I", "II"};
    for (const ShippedLanguage& language : kShippedLanguages) {
        QStringList allowed = numerals;
        for (const QString& word :
             wordsOf(shippedFolder("templates/words/") + language.code + ".ini"))
            allowed += tokensOf(QString(word).remove("{product}"));
        everyField.cmbPageLanguage = sample.cmbPageLanguage = language.code;
        for (const QString& name : shippedTemplates()) {
            SCOPED_TRACE(name.toStdString() + " in " + language.code.toStdString());
            const QString page = generate(name, sample, "sample-" + language.code);
            const QByteArray text = test::TestFolder::read(page);
            EXPECT_TRUE(text.contains("<html lang=\"" + language.code.toUtf8() + "\">"));
            EXPECT_FALSE(withoutBlockMarkers(text).contains("VELLORAN"));
            expectTidyFindsNoFaults(page);
            expectTheCheckFindsNoError(page, false);

            const QByteArray filled =
                test::TestFolder::read(generate(name, everyField, "every-field-" + language.code));
            for (const QString& token : readableTokens(filled))
                EXPECT_TRUE(token.startsWith("word") ||
                            !token.contains(QRegularExpression(R"(\p{L})")) ||
                            allowed.contains(token))
                    << "\"" << token.toStdString() << "\" is in no word of the table";
        }
    }
}

} // namespace
} // namespace kestrova
