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

} // namespace

std::optional<Price> ReadPrice(const QString& text) {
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
    if (match.hasCaptured(u"cents"))
        amount += u'.' + match.captured(u"cents");
    return Price{amount, currency};
}

} // namespace kestrova
