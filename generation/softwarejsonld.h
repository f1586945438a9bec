#pragma once

#include <QByteArray>
#include <QString>

namespace kestrova {

struct SalesPageProject;

// What search engines read of the product, as JSON-LD of the type SoftwareApplication: its name,
// its one-liner as description, the page's and the picture's addresses, the download address and,
// when the price reads as one, the offer with its price and currency. Whatever the user typed, the
// text is valid JSON that can stand inside a <script> element: no "<", ">" or "&" is left in it
// (each is written as a \u escape), so it can neither end the element nor hold a template mark.
// `pictureAddress` and the download address are left out when empty.
QByteArray SoftwareJsonLd(const SalesPageProject& project, const QString& pageAddress,
                          const QString& pictureAddress);

} // namespace kestrova
