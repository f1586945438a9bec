#pragma once

#include "tests/support/secretservice.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kestrova::test {

struct CliRun {
    int status;
    QString out, err;
};

// Runs kestrova-cli with standard input that is not a terminal and the upload password, when
// given, in its environment variable; `extra` adds to the environment. The desktop's keyring
// cannot be reached unless `extra` names a session bus.
inline CliRun RunCli(const QStringList& arguments, const std::optional<QString>& password,
                     const QProcessEnvironment& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KESTROVA_FTP_PASSWORD"));
    environment.remove(QStringLiteral("KESTROVA_KEY_PASSPHRASE"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), NoSessionBusAddress());
    if (password)
        environment.insert(QStringLiteral("KESTROVA_FTP_PASSWORD"), *password);
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(KESTROVA_CLI), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Generates `page` from a small project (a picture and a template with its style sheet) kept in
// `home`; the page's list then names the page, the picture and the style sheet.
inline void GeneratePage(const TestFolder& home, const QString& page) {
    home.write("sites/Acme.ini", "[TEXT]\r\ntxtSoftwareName=Acme\r\ntxtProductImage=" +
                                     home.file("shot.png").toUtf8() +
                                     "\r\n[lvwTestimonial]\r\nSIZE=0x3\r\n[lvwFeatures]\r\n"
                                     "SIZE=0x2\r\n[lvwFAQ]\r\nSIZE=0x2\r\n");
    home.write("shot.png", TinyPng());
    home.write("templates/Blue.htm",
               "<title><VELLORAN_DATA_SOFTWARENAME></title><link rel=stylesheet "
               "href=Blue_style.css><VELLORAN_DATA_IMAGE><img src=\"<VELLORAN_DATA_IMAGE_SOURCE>\" "
               "alt=\"\"></VELLORAN_DATA_IMAGE>");
    home.write("templates/Blue_style.css", "css");
    const CliRun generated = RunCli({"generate", "--home", home.path(), "--project", "Acme",
                                     "--template", "Blue", "--out", page},
                                    std::nullopt);
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
}

} // namespace kestrova::test
