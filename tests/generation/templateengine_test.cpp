/*
 * Fills small templates from a SalesPageProject and compares the result byte for byte, so each
 * case pins down exactly which marks are replaced, kept or emptied. GetTemplateBlock is checked on
 * its own first, because the repeating and conditional blocks later depend on how it finds a start
 * and an end marker. Each case builds a fresh project and passes it through the `fill` helper. The
 * helper leaves the page name at its default. The remaining cases cover whole-page fields, links,
 * testimonial slots, per-entry FAQ and feature blocks, the order in which steps run, conditional
 * blocks and the two path helpers.
 */
#include "generation/salespageproject.h"
#include "generation/templateengine.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using test::TestFolder;

// Passes no page name, so only FillTemplateText's default for that argument is exercised here.
QByteArray fill(const QByteArray& templateText, const SalesPageProject& project) {
    return FillTemplateText(templateText, project);
}

TEST(GetTemplateBlockTest, CutsTheInnerTextBetweenTheFirstMarkers) {
    struct Case {
        QByteArray text, inner;
    };
    // The start marker is matched without regard to case, and the end is searched only after the
    // first start. So "</B>end before start<B>" yields nothing, and "</BX>" is not taken for
    // "</B>". A missing start or a missing end both give the empty block.
    const QList<Case> cases{
        {"a<B>inner</B>z", "inner"},
        {"<b>lower</b>", "lower"},
        {"<B></B>", ""},
        {"<B>one</B><B>two</B>", "one"},
        {"</B>end before start<B>", ""},
        {"<B>no end", ""},
        {"no start</B>", ""},
        {"<B>x</BX></B>", "x</BX>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTemplateBlock("B", c.text), c.inner) << c.text.constData();
}

TEST(FillTemplateTest, TemplateWithoutMarksComesBackUnchanged) {
    SalesPageProject project;
    project.txtSoftwareName = "Acme";
    // The \xff byte is not valid UTF-8, and the unknown mark is not one the engine fills. The page
    // must still come back byte for byte.
    const QByteArray page = "<html><body><p>Plain \xff bytes</p><VELLORAN_DATA_UNKNOWN></html>";
    EXPECT_EQ(fill(page, project), page);
}

TEST(FillTemplateTest, MissingTemplateGivesTheEmptyPage) {
    TestFolder dir;
    // A template file that does not exist gives an empty page rather than an error text.
    EXPECT_EQ(FillTemplate(dir.file("none.htm"), SalesPageProject{}, "index.htm"), QByteArray());
}

TEST(FillTemplateTest, FillsWholePageFieldsAsTypedOrWithBreaks) {
    SalesPageProject p;
    p.txtSoftwareName = "Acme Notes";
    p.txtKeywords = "a\r\nb";
    p.txtExplainIn30Secs = "one\r\ntwo\nthree";
    p.txtBenefits = "Yes\r\nAlways";
    p.txtCopyRightInfo = u"© 2026"_qs;
    const QByteArray page = fill("<VELLORAN_DATA_SOFTWARENAME>|<VELLORAN_DATA_KEYWORD>|"
                                 "<VELLORAN_DATA_INFO>|<VELLORAN_DATA_BENEFITS>|"
                                 "<VELLORAN_DATA_COPYRIGHT>|<velloran_data_softwarename>|"
                                 "<VELLORAN_DATA_ONELINER>",
                                 p);
    EXPECT_EQ(page, "Acme Notes|a\r\nb|one<BR>two\nthree|Yes\r\nAlways|\xc2\xa9 2026|"
                    "<velloran_data_softwarename>|");
}

TEST(FillTemplateTest, LinkRules) {
    struct Case {
        QString text;
        QByteArray contact, order;
    };
    const QList<Case> cases{
        {"sales@acme.example", "MAILTO:sales@acme.example",
         "<a href='mailto:sales@acme.example'>Click here to order now</A>"},
        {"@acme", "@acme", "@acme"},
        {"www.acme.example", "www.acme.example", "www.acme.example"},
        {"hTtP://acme.example/buy", "hTtP://acme.example/buy",
         "<a href='hTtP://acme.example/buy'>Click here to order now</A>"},
        {"HTTPS://acme.example/buy", "HTTPS://acme.example/buy",
         "<a href='HTTPS://acme.example/buy'>Click here to order now</A>"},
        {"http://acme.example/?ref=a@b", "http://acme.example/?ref=a@b",
         "<a href='http://acme.example/?ref=a@b'>Click here to order now</A>"},
        {"Https://acme.example/?ref=a@b", "Https://acme.example/?ref=a@b",
         "<a href='Https://acme.example/?ref=a@b'>Click here to order now</A>"},
        {"ftp://acme.example/buy", "ftp://acme.example/buy", "ftp://acme.example/buy"},
        {"https:/acme@b", "MAILTO:https:/acme@b",
         "<a href='mailto:https:/acme@b'>Click here to order now</A>"},
        {"<form>paste</form>", "<form>paste</form>", "<form>paste</form>"},
    };
    // One project per case, with the same text in all three link fields, so the three rules are
    // compared on identical input.
    for (const Case& c : cases) {
        SalesPageProject p;
        p.txtSupportURL = c.text;
        p.txtAffiliateURL = c.text;
        p.txtPurchaseURL = c.text;
        EXPECT_EQ(fill("<VELLORAN_DATA_SUPPORTURL>", p), c.contact) << c.text.toStdString();
        EXPECT_EQ(fill("<VELLORAN_DATA_AFFILIATEURL>", p), c.contact) << c.text.toStdString();
        EXPECT_EQ(fill("<VELLORAN_DATA_ORDER_URL>", p), c.order) << c.text.toStdString();
    }
}

TEST(FillTemplateTest, TestimonialsSplitBetweenTheTwoSlots) {
    // Each slot keeps its markers and repeats its inner text once per testimonial it takes.
    const QByteArray page = "[<VELLORAN_DATA_TESTIMONIAL_1>(<VELLORAN_DATA_TESTIMONIAL_NAME_1>)"
                            "</VELLORAN_DATA_TESTIMONIAL_1>][<VELLORAN_DATA_TESTIMONIAL_2>"
                            "{<VELLORAN_DATA_TESTIMONIAL_NAME_2>}</VELLORAN_DATA_TESTIMONIAL_2>]";
    struct Case {
        int count;
        QByteArray first, second;
    };
    // Slot 1 takes at most the first two entries and slot 2 takes all the rest. With 5 entries,
    // slot 1 gives "(1)(2)" and slot 2 gives "{3}{4}{5}". With a single entry, slot 2 is left
    // empty.
    const QList<Case> cases{{0, "", ""},
                            {1, "(1)", ""},
                            {2, "(1)", "{2}"},
                            {3, "(1)(2)", "{3}"},
                            {5, "(1)(2)", "{3}{4}{5}"}};
    for (const Case& c : cases) {
        SalesPageProject p;
        for (int i = 1; i <= c.count; ++i)
            p.lvwTestimonial.append({QString::number(i), "info", "said"});
        EXPECT_EQ(fill(page, p),
                  "[<VELLORAN_DATA_TESTIMONIAL_1>" + c.first +
                      "</VELLORAN_DATA_TESTIMONIAL_1>][<VELLORAN_DATA_TESTIMONIAL_2>" + c.second +
                      "</VELLORAN_DATA_TESTIMONIAL_2>]")
            << c.count;
    }
}

TEST(FillTemplateTest, TestimonialColumnsGoToTheirPlaceholders) {
    SalesPageProject p;
    // The columns run as name, contact, then the quote. The quote fills INFO with <BR> for each
    // "\r\n", while the contact fills CONTACT with its line ends kept.
    p.lvwTestimonial = {{"J. Smith", "Editor\r\nWeekly", "Saved\r\nhours"}};
    EXPECT_EQ(fill("<VELLORAN_DATA_TESTIMONIAL_1><VELLORAN_DATA_TESTIMONIAL_INFO_1>/"
                   "<VELLORAN_DATA_TESTIMONIAL_NAME_1>/<VELLORAN_DATA_TESTIMONIAL_CONTACT_1>"
                   "</VELLORAN_DATA_TESTIMONIAL_1>",
                   p),
              "<VELLORAN_DATA_TESTIMONIAL_1>Saved<BR>hours/J. Smith/Editor\r\nWeekly"
              "</VELLORAN_DATA_TESTIMONIAL_1>");
}

TEST(FillTemplateTest, QuestionAndFeatureBlocksRepeatPerEntry) {
    SalesPageProject p;
    p.lvwFAQ = {{"Offline?", "Yes\r\nAlways"}, {"Trial?"}};
    p.lvwFeatures = {{"Fast", "Very"}};
    const QByteArray page = "<velloran_data_faq><dt><VELLORAN_DATA_FAQ_QUESTION></dt><dd>"
                            "<VELLORAN_DATA_FAQ_ANSWER></dd></VELLORAN_DATA_FAQ>"
                            "<VELLORAN_DATA_FEATURES><VELLORAN_DATA_FEATURES_NAME>:"
                            "<VELLORAN_DATA_FEATURES_DETAILS>;</VELLORAN_DATA_FEATURES>";
    // The block's inner text repeats once per entry inside the markers. The lower-case start
    // marker is found and kept as spelt. An answer's "\r\n" becomes <BR>, and an entry with no
    // answer gives an empty answer.
    EXPECT_EQ(fill(page, p), "<velloran_data_faq><dt>Offline?</dt><dd>Yes<BR>Always</dd><dt>"
                             "Trial?</dt><dd></dd></VELLORAN_DATA_FAQ>"
                             "<VELLORAN_DATA_FEATURES>Fast:Very;</VELLORAN_DATA_FEATURES>");

    // An empty list leaves the two markers side by side, spelt as in the template.
    EXPECT_EQ(fill(page, SalesPageProject{}),
              "<velloran_data_faq></VELLORAN_DATA_FAQ><VELLORAN_DATA_FEATURES>"
              "</VELLORAN_DATA_FEATURES>");
}

// The price step runs after the FAQ step and so fills the price mark inserted by an answer. The
// name step runs before it, so an inserted name mark stays.
TEST(FillTemplateTest, LaterStepsReachPlaceholdersInsertedEarlier) {
    SalesPageProject p;
    p.txtSoftwareName = "Acme";
    p.txtMRP = "49";
    p.lvwFAQ = {{"Price?", "<VELLORAN_DATA_MRPRICE>"}, {"Name?", "<VELLORAN_DATA_SOFTWARENAME>"}};
    EXPECT_EQ(fill("<VELLORAN_DATA_FAQ><VELLORAN_DATA_FAQ_ANSWER>,</VELLORAN_DATA_FAQ>", p),
              "<VELLORAN_DATA_FAQ>49,<VELLORAN_DATA_SOFTWARENAME>,</VELLORAN_DATA_FAQ>");
}

// The name step has already rewritten this block's inside. The FAQ step then leaves the block
// unexpanded, question mark included, even though there are two entries.
TEST(FillTemplateTest, BlockHoldingAnEarlierPlaceholderIsNotFoundAgain) {
    SalesPageProject p;
    p.txtSoftwareName = "Acme";
    p.lvwFAQ = {{"Q1", "A1"}, {"Q2", "A2"}};
    EXPECT_EQ(fill("<VELLORAN_DATA_FAQ><VELLORAN_DATA_SOFTWARENAME> "
                   "<VELLORAN_DATA_FAQ_QUESTION></VELLORAN_DATA_FAQ>",
                   p),
              "<VELLORAN_DATA_FAQ>Acme <VELLORAN_DATA_FAQ_QUESTION></VELLORAN_DATA_FAQ>");
}

TEST(FillTemplateTest, ConditionalBlocks) {
    TestFolder dir;
    const QString picture = dir.write("shot.png", "png");
    const QByteArray page =
        "<VELLORAN_DATA_IMAGE>[<VELLORAN_DATA_IMAGE_SOURCE>|<VELLORAN_DATA_IMAGE_CAPTION>]"
        "</VELLORAN_DATA_IMAGE><VELLORAN_DATA_TRY>(<VELLORAN_DATA_TRYURL>)</VELLORAN_DATA_TRY>"
        "<VELLORAN_DATA_ORDER_NOW>+<VELLORAN_DATA_ORDER_NOW_DATA>+</VELLORAN_DATA_ORDER_NOW>"
        "<VELLORAN_DATA_NOT_CONVINCED>{<VELLORAN_DATA_NOT_CONVINCED_DATA>}"
        "</VELLORAN_DATA_NOT_CONVINCED>";
    struct Case {
        QString image, demo, now, later;
        QByteArray expected;
    };
    // A picture block is kept whenever the path is not empty, even if it is only spaces. Its
    // source is the file name only when the file exists, and empty otherwise. The other three
    // blocks are kept only when their text is not blank after trimming, and an incentive's "\r\n"
    // is kept as typed.
    const QList<Case> cases{
        {picture, "http://x/demo", "A free mug\r\nand a hat", "Think again",
         "<VELLORAN_DATA_IMAGE>[shot.png|Cap]</VELLORAN_DATA_IMAGE><VELLORAN_DATA_TRY>("
         "http://x/demo)</VELLORAN_DATA_TRY><VELLORAN_DATA_ORDER_NOW>+A free mug\r\nand a hat+"
         "</VELLORAN_DATA_ORDER_NOW><VELLORAN_DATA_NOT_CONVINCED>{Think again}"
         "</VELLORAN_DATA_NOT_CONVINCED>"},
        // A path of spaces keeps the picture block with an empty source; spaces empty the rest.
        {"   ", "   ", " ", "  ",
         "<VELLORAN_DATA_IMAGE>[|Cap]</VELLORAN_DATA_IMAGE><VELLORAN_DATA_TRY></VELLORAN_DATA_TRY>"
         "<VELLORAN_DATA_ORDER_NOW></VELLORAN_DATA_ORDER_NOW>"
         "<VELLORAN_DATA_NOT_CONVINCED></VELLORAN_DATA_NOT_CONVINCED>"},
        {dir.file("missing.png"), "", "", "",
         "<VELLORAN_DATA_IMAGE>[|Cap]</VELLORAN_DATA_IMAGE><VELLORAN_DATA_TRY></VELLORAN_DATA_TRY>"
         "<VELLORAN_DATA_ORDER_NOW></VELLORAN_DATA_ORDER_NOW>"
         "<VELLORAN_DATA_NOT_CONVINCED></VELLORAN_DATA_NOT_CONVINCED>"},
        {"", "", "", "",
         "<VELLORAN_DATA_IMAGE></VELLORAN_DATA_IMAGE><VELLORAN_DATA_TRY></VELLORAN_DATA_TRY>"
         "<VELLORAN_DATA_ORDER_NOW></VELLORAN_DATA_ORDER_NOW>"
         "<VELLORAN_DATA_NOT_CONVINCED></VELLORAN_DATA_NOT_CONVINCED>"},
    };
    for (const Case& c : cases) {
        SalesPageProject p;
        p.txtProductImage = c.image;
        p.txtProductCaption = "Cap";
        p.txtDownloadURL = c.demo;
        p.txtOrderNowIncentive = c.now;
        p.txtOrderLaterIncentive = c.later;
        // The picture path labels a failing case, because it is the field that differs most
        // between cases.
        EXPECT_EQ(fill(page, p), c.expected) << c.image.toStdString();
    }
}

TEST(FillTemplateTest, DemoSubBlocksEmptyWhenTheirTextIsBlank) {
    const QByteArray page = "<VELLORAN_DATA_TRY><VELLORAN_DATA_TRY_REQUIREMENTS>Needs: "
                            "<VELLORAN_DATA_TRY_REQUIREMENTS_DATA></VELLORAN_DATA_TRY_REQUIREMENTS>"
                            "<VELLORAN_DATA_TRY_PROBLEMS>Help: <VELLORAN_DATA_TRY_PROBLEMS_DATA>"
                            "</VELLORAN_DATA_TRY_PROBLEMS></VELLORAN_DATA_TRY>";
    SalesPageProject p;
    p.txtDownloadURL = "http://x";
    p.txtDownloadRequirements = "Linux";
    // Inside a kept demo block, each sub-block is kept or emptied on its own text. Here the
    // requirements are filled and the blank problems text empties its block.
    EXPECT_EQ(fill(page, p), "<VELLORAN_DATA_TRY><VELLORAN_DATA_TRY_REQUIREMENTS>Needs: Linux"
                             "</VELLORAN_DATA_TRY_REQUIREMENTS><VELLORAN_DATA_TRY_PROBLEMS>"
                             "</VELLORAN_DATA_TRY_PROBLEMS></VELLORAN_DATA_TRY>");
}

TEST(FillTemplateTest, NameOnlyProjectLeavesNoPlaceholder) {
    SalesPageProject p;
    p.txtSoftwareName = "Solo";
    const QByteArray page =
        "<VELLORAN_DATA_SOFTWARENAME><VELLORAN_DATA_ONELINER><VELLORAN_DATA_KEYWORD>"
        "<VELLORAN_DATA_INFO><VELLORAN_PROBLEM><VELLORAN_DATA_SOLUTION><VELLORAN_DATA_BENEFITS>"
        "<VELLORAN_DATA_WHYBETTER><VELLORAN_DATA_AFFILIATEURL><VELLORAN_DATA_SUPPORTURL>"
        "<VELLORAN_DATA_MRPRICE><VELLORAN_DATA_NEWPRICE><VELLORAN_DATA_ORDER_END_DATE>"
        "<VELLORAN_DATA_ORDER_URL><VELLORAN_DATA_COPYRIGHT>";
    // With only a name set, every other listed mark leaves nothing behind, including
    // VELLORAN_PROBLEM, which lacks the DATA part.
    EXPECT_EQ(fill(page, p), "Solo");
}

TEST(PathFunctions, NameAndFolderOfAnExistingFileOnly) {
    TestFolder dir;
    const QString file = dir.write("pics/shot.png", "x");
    // Both helpers answer only for a file that exists: a folder or a missing path gives "". A path
    // of spaces also gives "".
    EXPECT_EQ(GetFileName(file), "shot.png");
    EXPECT_EQ(GetParentFolderPath(file), dir.file("pics"));
    EXPECT_EQ(GetFileName(dir.file("pics")), ""); // a folder is no file
    EXPECT_EQ(GetFileName(dir.file("none.png")), "");
    EXPECT_EQ(GetParentFolderPath(dir.file("none.png")), "");
    EXPECT_EQ(GetFileName("   "), "");
}

} // namespace
} // namespace kestrova
