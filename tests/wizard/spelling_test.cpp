// Spelling checked as the user types in the wizard's boxes of several lines, with Hunspell's
// own dictionaries.

#include "tests/wizard/wizardfixture.h"
#include "widgets/spellchecker.h"
#include "widgets/spellingbox.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

namespace kestrova {
namespace {

// One row of the language table: the test's suffix, the page language as the wizard holds it, the
// program's locale, and the dictionary expected from the four available.
struct LanguageCase {
    const char* name;
    const char* page;
    const char* program;
    const char* chosen;
};

class ChooseSpellLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseSpellLanguageTest, ThePagesLanguageComesFirstThenTheProgramsThenEnglish) {
    // The cases trace the expected order: the page's language wins even when only its language and
    // not its region has a dictionary ("de-AT" gives de_DE over the program's en_US); with no page
    // language the program's language is used ("de_AT" gives de_DE); "fr" with "C" matches neither
    // and falls to en_US.
    const QStringList available = {QStringLiteral("de_BE"), QStringLiteral("de_DE"),
                                   QStringLiteral("en_GB"), QStringLiteral("en_US")};
    EXPECT_EQ(ChooseSpellLanguage(QString::fromLatin1(GetParam().page),
                                  QString::fromLatin1(GetParam().program), available),
              QString::fromLatin1(GetParam().chosen));
}

// The lambda turns each row's name into the test's suffix, so a failing row is reported under its
// own name.
INSTANTIATE_TEST_SUITE_P(
    Languages, ChooseSpellLanguageTest,
    ::testing::Values(LanguageCase{"PageLanguageWithRegion", "en-GB", "de_DE", "en_GB"},
                      LanguageCase{"PageLanguageInAnyCase", "DE-de", "en_US", "de_DE"},
                      LanguageCase{"PageLanguageWithoutRegion", "de", "en_US", "de_DE"},
                      LanguageCase{"EnglishWithoutRegion", "en", "de_DE", "en_US"},
                      LanguageCase{"OtherRegionOfTheLanguage", "de-AT", "en_US", "de_DE"},
                      LanguageCase{"NoPageLanguage", "", "de_AT", "de_DE"},
                      LanguageCase{"NoDictionaryForEither", "fr", "C", "en_US"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChooseSpellLanguageTest, WithoutDictionariesNoneIsChosen) {
    // An empty list of dictionaries gives an empty choice, even where both languages would
    // otherwise match.
    EXPECT_TRUE(ChooseSpellLanguage(QStringLiteral("en"), QStringLiteral("en_US"), {}).isEmpty());
}

class WizardSpellingTest : public test::WizardTest {
protected:
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value; callers still get null on failure.
    QPlainTextEdit* box(const char* name) {
        auto* found = wizard().findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Null when the box carries no SpellingBox child.
    static SpellingBox* spelling(QPlainTextEdit* box) { return box->findChild<SpellingBox*>(); }
    // The first action whose text matches exactly; null when none does.
    static QAction* action(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
};

TEST_F(WizardSpellingTest, AMisspeltWordIsMarkedAndASuggestionReplacesIt) {
    QPlainTextEdit* explain = box("txtExplainIn30Secs");
    ASSERT_NE(spelling(explain), nullptr);
    ASSERT_EQ(spelling(explain)->language(), QStringLiteral("en_US"));
    explain->setPlainText(QStringLiteral("Our tool saves you tiem at https://exampel.com/buyy"));
    const int misspelt = int(explain->toPlainText().indexOf(QStringLiteral("tiem")));
    // A position inside the word, not only its first letter, counts as marked, while the correct
    // word at offset 0 does not.
    EXPECT_TRUE(spelling(explain)->isMarked(misspelt + 1));
    EXPECT_FALSE(spelling(explain)->isMarked(0));
    // An address is no word.
    EXPECT_FALSE(spelling(explain)->isMarked(
        int(explain->toPlainText().indexOf(QStringLiteral("exampel")))));
    // The underline is drawn as the red wave under just that word.
    const QList<QTextLayout::FormatRange> marks =
        explain->document()->firstBlock().layout()->formats();
    // Exactly one underline: the misspelt parts of the address add none.
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().start, misspelt);
    EXPECT_EQ(marks.first().length, 4);
    EXPECT_EQ(marks.first().format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);

    // menuAt hands over an owned menu, which the unique_ptr deletes at the end of the test.
    const std::unique_ptr<QMenu> menu = spelling(explain)->menuAt(misspelt);
    QAction* time = action(*menu, QStringLiteral("time"));
    ASSERT_NE(time, nullptr);
    time->trigger();
    EXPECT_EQ(explain->toPlainText(),
              QStringLiteral("Our tool saves you time at https://exampel.com/buyy"));
    // The replacement leaves the same offset unmarked, so the marks are redone after the edit.
    EXPECT_FALSE(spelling(explain)->isMarked(misspelt));
}

TEST_F(WizardSpellingTest, TheBoxesAreCheckedInThePagesLanguage) {
    // Written before the first call to wizard(), so the wizard is built with this language already
    // in the folder.
    m_folder.write(QStringLiteral("templates/words/de.ini"), "[language]\nname=Deutsch\n");
    auto* language = wizard().findChild<QComboBox*>(QStringLiteral("cmbPageLanguage"));
    ASSERT_NE(language, nullptr);
    language->setCurrentIndex(language->findData(QStringLiteral("de")));
    QPlainTextEdit* explain = box("txtExplainIn30Secs");
    // Choosing "de" as the page language moves the already existing box's checker to de_DE.
    EXPECT_EQ(spelling(explain)->language(), QStringLiteral("de_DE"));
    explain->setPlainText(QStringLiteral("Größe zählt nicht"));
    EXPECT_FALSE(spelling(explain)->isMarked(0));
    EXPECT_TRUE(explain->document()->firstBlock().layout()->formats().isEmpty());
}

TEST_F(WizardSpellingTest, AWordAddedToTheDictionaryIsKeptForEveryBoxAndCheckingCanBeTurnedOff) {
    QPlainTextEdit* problem = box("txtProblem");
    QPlainTextEdit* benefits = box("txtBenefits");
    // The same unknown word in two boxes, so adding it from one box can be seen in the other.
    problem->setPlainText(QStringLiteral("Kestrovian pages"));
    benefits->setPlainText(QStringLiteral("Kestrovian pages"));
    ASSERT_TRUE(spelling(benefits)->isMarked(0));

    const std::unique_ptr<QMenu> menu = spelling(problem)->menuAt(0);
    action(*menu, QStringLiteral("Add to Dictionary"))->trigger();
    EXPECT_FALSE(spelling(problem)->isMarked(0));
    EXPECT_FALSE(spelling(benefits)->isMarked(0));
    EXPECT_TRUE(benefits->document()->firstBlock().layout()->formats().isEmpty());
    // The settings live in the temporary configuration folder set up in main, so this word is the
    // only one there.
    EXPECT_EQ(SpellingSettings::instance().ownWords(), QStringList{QStringLiteral("Kestrovian")});
    // A checker opened later knows it too.
    EXPECT_TRUE(
        SpellChecker::open(QStringLiteral("en_US"))->isCorrect(QStringLiteral("Kestrovian")));

    problem->setPlainText(QStringLiteral("Speling"));
    ASSERT_TRUE(spelling(problem)->isMarked(0));
    const std::unique_ptr<QMenu> again = spelling(problem)->menuAt(0);
    QAction* checking = action(*again, QStringLiteral("Check Spelling as You Type"));
    ASSERT_NE(checking, nullptr);
    ASSERT_TRUE(checking->isChecked());
    // Unchecking turns off the shared setting, which clears the marks; turning it back on marks
    // the word again without retyping.
    checking->trigger();
    EXPECT_FALSE(SpellingSettings::instance().checking());
    EXPECT_FALSE(spelling(problem)->isMarked(0));
    EXPECT_TRUE(problem->document()->firstBlock().layout()->formats().isEmpty());
    SpellingSettings::instance().setChecking(true);
    EXPECT_TRUE(spelling(problem)->isMarked(0));
}

TEST(SpellCheckerTest, AGermanDictionaryChecksAndSuggestsUmlauts) {
    const std::unique_ptr<SpellChecker> german = SpellChecker::open(QStringLiteral("de_DE"));
    ASSERT_NE(german, nullptr);
    EXPECT_TRUE(german->isCorrect(QStringLiteral("Größe")));
    EXPECT_FALSE(german->isCorrect(QStringLiteral("Grösse")));
    EXPECT_TRUE(german->suggestions(QStringLiteral("Grösse")).contains(QStringLiteral("Größe")));
    // A dictionary that is not installed yields null rather than an empty checker.
    EXPECT_EQ(SpellChecker::open(QStringLiteral("xx_XX")), nullptr);
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv) {
    // The user's own words and settings go to a temporary folder, and the program speaks
    // English.
    QTemporaryDir home;
    // Set before the application and any settings are made, so every test's settings go to the
    // temporary folder, which is removed when main returns.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // With this default the program's own language is en_US, the language a fresh box is checked
    // in.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
