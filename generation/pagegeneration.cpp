#include "generation/pagegeneration.h"

#include "generation/dependencylist.h"
#include "generation/salespageproject.h"
#include "generation/siteaddress.h"
#include "generation/templateengine.h"
#include "pictures/pictureheader.h"
#include "pictures/webpicture.h"
#include "storage/atomicfile.h"
#include "storage/datafolders.h"

#include <memory>
#include <optional>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <vector>

namespace kestrova {

namespace {

// What the user is told when a file of the page cannot be written.
Failure notWritten(const QString& what, const QString& path, const QString& reason) {
    return {QCoreApplication::translate(
                "kestrova::Generation",
                "Cannot write %1 %2: %3. Free some space, or choose a folder that exists "
                "and that you may write to.")
                .arg(what, QDir::toNativeSeparators(path), reason)};
}

// The files of one page, each made whole beside its target before any is put in place, so a full
// disk or a refused write leaves every old file as it was.
class PageFiles final {
public:
    Result<void> add(const QString& path, QByteArrayView bytes, const QString& what,
                     QFileDevice::Permissions most = AtomicFile::kAnyPermissions) {
        auto file = std::make_unique<AtomicFile>(path);
        file->limitPermissions(most);
        if (!file->open() || !file->write(bytes) || !file->finish())
            return notWritten(what, path, file->errorString());
        m_files.push_back({std::move(file), path, what});
        return {};
    }

    // A copy of `source` at `target`, never more readable than the source. A copy onto itself (a
    // preview in the program folder with the picture already there) leaves the file alone, and a
    // source that cannot be read is passed over: the page still lists the file, as the template
    // or picture it names is the page's own.
    Result<void> addCopy(const QString& source, const QString& target) {
        const QFileInfo from(source);
        const QFileInfo to(target);
        if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
            return {};
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        const QString what = QCoreApplication::translate("kestrova::Generation", "the copy");
        auto file = std::make_unique<AtomicFile>(target);
        file->limitPermissions(in.permissions());
        if (!file->open())
            return notWritten(what, target, file->errorString());
        char buffer[64 * 1024];
        for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
            if (!file->write(QByteArrayView(buffer, n)))
                return notWritten(what, target, file->errorString());
        if (in.error() != QFileDevice::NoError)
            return notWritten(what, target, in.errorString());
        if (!file->finish())
            return notWritten(what, target, file->errorString());
        m_files.push_back({std::move(file), target, what});
        return {};
    }

    // Puts every file in place, in the order added.
    Result<void> commit() {
        for (Staged& staged : m_files)
            if (!staged.file->commit())
                return notWritten(staged.what, staged.path, staged.file->errorString());
        return {};
    }

private:
    struct Staged {
        std::unique_ptr<AtomicFile> file;
        QString path;
        QString what;
    };

    std::vector<Staged> m_files;
};

// Anyone who may write to the page's folder can plant files and links beside the page.
QString sharedFolderWarning(const QString& folder) {
    const QFileInfo info(folder);
    if (!(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        return {};
    return QCoreApplication::translate(
               "kestrova::Generation",
               "The folder %1 can be written by other users, who could change the page "
               "and its files before they are uploaded. Keep pages in a folder of "
               "your own.")
        .arg(QDir::toNativeSeparators(folder));
}

// Only a real picture goes online as the product picture: a project file naming any other file
// (a private key, say) must not make the program copy and publish it.
bool isPicture(const QString& path) {
    return ReadPictureHeader(path).has_value();
}

// The product picture as it goes beside the page: its web sizes, or the picture itself.
struct ProductPicture {
    QString source;
    QString name; // beside the page
    WebPicture web;
};

// The web version of the product picture, to go beside the page in `folder`.
Result<ProductPicture> prepareProductPicture(const QString& source, const QString& folder) {
    const QString fallbackName = WebFallbackName(source, folder);
    Result<WebPicture> web = MakeWebPicture(source, fallbackName);
    if (!web)
        return Failure{web.error()};
    return ProductPicture{source, web->asIs ? GetFileName(source) : fallbackName, std::move(*web)};
}

// Stages the product picture's files beside the page and lists them, never more readable than the
// picture itself.
Result<void> addProductPicture(PageFiles& files, DependencyList& lines,
                               const ProductPicture& picture, const QString& folder) {
    const QString target = folder + u'/' + picture.name;
    lines.addFile(target);
    if (picture.web.asIs)
        return files.addCopy(picture.source, target);
    const QFileDevice::Permissions most = QFileInfo(picture.source).permissions();
    const QString what = QCoreApplication::translate("kestrova::Generation", "the picture");
    Result<void> added = files.add(target, picture.web.fallback.bytes, what, most);
    for (const WebPictureFile& size : picture.web.webpSizes) {
        if (!added)
            break;
        lines.addFile(folder + u'/' + size.name);
        added = files.add(folder + u'/' + size.name, size.bytes, what, most);
    }
    return added;
}

} // namespace

Result<GeneratedPage> GenerateTemplateBasedPage(const DataFolders& folders,
                                                const SalesPageProject& project,
                                                const QString& sTemplateName,
                                                const QString& sDestinationPath) {
    if (sTemplateName.isEmpty())
        return Failure{
            QCoreApplication::translate("kestrova::Generation", "Please select a template")};
    const QString productImage = folders.userFilePath(project.txtProductImage);
    SalesPageProject resolved = project;
    resolved.txtProductImage = productImage;
    if (!productImage.isEmpty() && QFileInfo(productImage).isFile() && !isPicture(productImage))
        return Failure{
            QCoreApplication::translate("kestrova::Generation",
                                        "The product picture %1 is not a picture (PNG, JPEG, GIF, "
                                        "WebP or SVG), so the page was not written. Choose a "
                                        "picture file for the product.")
                .arg(QDir::toNativeSeparators(productImage))};
    const QString folder = QFileInfo(sDestinationPath).absolutePath();
    std::optional<ProductPicture> picture;
    PagePicture onPage;
    if (!GetFileName(productImage).isEmpty()) {
        Result<ProductPicture> prepared = prepareProductPicture(productImage, folder);
        if (!prepared)
            return Failure{prepared.error()};
        picture = std::move(*prepared);
        onPage = {picture->name, WebpSrcset(picture->web, QString()), picture->web.size};
    }

    bool tooLarge = false;
    const QByteArray page = FillTemplate(folders.templateFile(sTemplateName), resolved,
                                         QFileInfo(sDestinationPath).fileName(), &tooLarge, onPage);

    if (tooLarge)
        return Failure{
            QCoreApplication::translate("kestrova::Generation",
                                        "The page would be larger than %1 MB, so it was not "
                                        "written. Shorten the lists or the template's repeated "
                                        "blocks.")
                .arg(kPageSizeLimit / (1024 * 1024))};

    GeneratedPage generated;
    generated.listPath = sDestinationPath + QStringLiteral(".files");
    PageFiles files;
    if (Result<void> added =
            files.add(sDestinationPath, page,
                      QCoreApplication::translate("kestrova::Generation", "the page"));
        !added)
        return Failure{added.error()};

    DependencyList lines(sDestinationPath);
    lines.addFile(sDestinationPath);
    Result<void> copied;
    if (picture)
        copied = addProductPicture(files, lines, *picture, folder);
    const QDir templates(folders.templatesFolder());
    const QString prefix = sTemplateName + u'_';
    const QStringList templateFiles = templates.entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                          QDir::Name | QDir::IgnoreCase);
    for (const QString& file : templateFiles) {
        if (!copied || !file.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        copied = files.addCopy(templates.filePath(file), folder + u'/' + file);
        lines.addFile(folder + u'/' + file);
    }
    if (!copied)
        return Failure{copied.error()};
    // The list goes in place last: it names only files that are there.
    Result<void> listed =
        files.add(generated.listPath, lines.finish(),
                  QCoreApplication::translate("kestrova::Generation", "the dependency list"));
    if (listed)
        listed = files.commit();
    if (!listed)
        return Failure{listed.error()};
    QStringList warnings{SiteAddressNotice(project.txtSiteAddress), sharedFolderWarning(folder)};
    warnings.removeAll(QString());
    generated.warning = warnings.join(QStringLiteral("\n\n"));
    generated.fileCount = lines.count();
    return generated;
}

} // namespace kestrova
