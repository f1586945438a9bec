#pragma once

#include <optional>
#include <QString>

namespace kestrova {

// A price as search engines read it: the amount with a point before its cents and no grouping
// ("1299.00"), and the ISO 4217 code of its currency ("USD").
struct Price {
    QString amount;
    QString currency;
    bool operator==(const Price&) const = default;
};

// The price in a text the user typed, when it reads as a number with a currency sign or code
// before or after it: "$19", "19.00 USD", "€ 24,50", "1.299,00 EUR". A sign stands for the
// currency most people mean by it ($ for US dollars); a code must be one the system knows. Nothing
// for any other text ("Free", "19", "$19 a month").
std::optional<Price> ReadPrice(const QString& text);

// The price in a text the user typed as the language (a code such as "de") writes it, with the
// currency mark the user chose and as many decimals as were typed: "€129.00" is "129,00 €" in
// German. A text that does not read as a price (ReadPrice) comes back as typed.
QString PriceInLanguage(const QString& text, const QString& language);

} // namespace kestrova
