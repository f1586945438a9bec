#include "generation/pricetext.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace kestrova {

namespace {

// Every currency code of the system's locale data.
const QSet<QString>& knownCurrencyCodes() {
    static const QSet<QString> codes = [] {
        QSet<QString> found;
        for (const QLocale& locale : QLocale::matchingLocales(
                 QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
            found.insert(locale.currencySymbol(QLocale::CurrencyIsoCode));
        found.remove(QString());
        return found;
    }();
    return codes;
}

QString currencyOf(const QString& mark) {
    static const QHash<QString, QString> signs{
        {QStringLiteral("$"), QStringLiteral("USD")},
        {QStringLiteral("US$"), QStringLiteral("USD")},
        {QStringLiteral("€"), QStringLiteral("EUR")},
        {QStringLiteral("£"), QStringLiteral("GBP")},
        {QStringLiteral("¥"), QStringLiteral("JPY")},
        {QStringLiteral("₹"), QStringLiteral("INR")},
    };
    if (const auto sign = signs.find(mark); sign != signs.end())
        return *sign;
    const QString code = mark.toUpper();
    return knownCurrencyCodes().contains(code) ? code : QString();
}

// A price as typed: what it means, the currency mark the user wrote and the number of decimals.
struct TypedPrice {
    Price price;
    QString mark;
    qsizetype decimals = 0;
};

std::optional<TypedPrice> readTypedPrice(const QString& text) {
    // The whole number: digits, grouped in threes by one kind of separator or not at all, then
    // perhaps one or two decimals after a point or a comma that is not the grouping one.
    static const QRegularExpression price(
        QStringLiteral(R"(^(?<before>[^0-9\s.,]*)\s*)"
                       R"((?<whole>[0-9]{1,3}(?<group>[.,' \x{00A0}\x{202F}])[0-9]{3})"
                       R"((?:\k<group>[0-9]{3})*|[0-9]+))"
                       R"((?:(?<point>[.,])(?<cents>[0-9]{1,2}))?)"
                       R"(\s*(?<after>[^0-9\s.,]*)$)"));
    const QRegularExpressionMatch match = price.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString before = match.captured(u"before");
    const QString after = match.captured(u"after");
    const QString group = match.captured(u"group");
    if (before.isEmpty() == after.isEmpty() ||
        (!group.isEmpty() && group == match.captured(u"point")))
        return std::nullopt;
    const QString currency = currencyOf(before.isEmpty() ? after : before);
    if (currency.isEmpty())
        return std::nullopt;
    QString amount = match.captured(u"whole");
    if (!group.isEmpty())
        amount.remove(group);
    while (amount.size() > 1 && amount.startsWith(u'0'))
        amount.remove(0, 1);
    const QString cents = match.captured(u"cents");
    if (!cents.isEmpty())
        amount += u'.' + cents;
    return TypedPrice{{amount, currency}, before.isEmpty() ? after : before, cents.size()};
}

// A number of more digits than a double holds exactly is better left as the user wrote it.
constexpr qsizetype kExactDigits = 15;

} // namespace

std::optional<Price> ReadPrice(const QString& text) {
    const std::optional<TypedPrice> typed = readTypedPrice(text);
    return typed ? std::optional<Price>(typed->price) : std::nullopt;
}

QString PriceInLanguage(const QString& text, const QString& language) {
    const std::optional<TypedPrice> typed = readTypedPrice(text);
    if (!typed || typed->price.amount.size() - (typed->decimals ? 1 : 0) > kExactDigits)
        return text;
    // One decimal typed is a price in tens of cents.
    const int decimals = typed->decimals ? 2 : 0;
    QString written =
        QLocale(language).toCurrencyString(typed->price.amount.toDouble(), typed->mark, decimals);
    // A currency code is a word of its own, never run into the number ("EUR129.00").
    const qsizetype markAt = written.indexOf(typed->mark);
    const qsizetype after = markAt + typed->mark.size();
    if (markAt == 0 && after < written.size() && written[after].isDigit() &&
        typed->mark.back().isLetter())
        written.insert(after, QChar::Nbsp);
    else if (markAt > 0 && written[markAt - 1].isDigit() && typed->mark.front().isLetter())
        written.insert(markAt, QChar::Nbsp);
    return written;
}

} // namespace kestrova
