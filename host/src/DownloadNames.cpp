/*
 * Turns a suggested name into a file reserved on disk. Cleaning comes first: safeDownloadName
 * drops folder parts and unwanted characters, then limits the length. claimDownloadFile repeats
 * that cleaning and tries numbered variants until it creates an empty file, whose existence keeps
 * the name taken. The partial file sits beside it under a derived name, so claiming and discarding
 * both look at the two paths.
 */
#include "DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Counted in UTF-8 bytes: with the default numbering the longest claim adds 6 for " (999)" and 9
// for ".download", giving 215.
constexpr qsizetype kMaxNameBytes = 200; // 255 minus room for " (999)" and a temporary suffix
constexpr qsizetype kMaxExtensionChars = 16;
const QString kFallbackName = QStringLiteral("download");

bool isUnwanted(QChar c)
{
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Other_NotAssigned
        || c == QChar(0xFFFD);
}

// Where the extension starts (its dot), or -1. "archive.tar.gz" keeps ".tar.gz" together.
qsizetype extensionStart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > kMaxExtensionChars + 1)
        return -1;
    const qsizetype tar = name.lastIndexOf(QLatin1String(".tar."), -1, Qt::CaseInsensitive);
    // In "archive.tar.gz" the ".tar." starts at 7 and the last dot is at 11, so 7 is returned; in
    // "a.tar.b.gz" they do not meet and only ".gz" counts.
    if (tar > 0 && tar + 4 == dot)
        return tar;
    return dot;
}

// Cuts text to at most maxBytes of UTF-8 without splitting a character.
QString cutToBytes(const QString& text, qsizetype maxBytes)
{
    QString out;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured and copied as one unit; cutting between its halves would
        // leave invalid text.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString ch = pair ? text.mid(i, 2) : text.mid(i, 1);
        const qsizetype size = ch.toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        out += ch;
        bytes += size;
        if (pair)
            ++i;
    }
    return out;
}

QString trimEdges(QString name)
{
    // No hidden files, no "." or "..", and no trailing dots or spaces that some systems drop.
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    qsizetype end = name.size();
    while (end > start && (name[end - 1] == QLatin1Char('.') || name[end - 1].isSpace()))
        --end;
    return name.mid(start, end - start);
}

} // namespace

QString safeDownloadName(const QString& suggested)
{
    QString base = suggested;
    const qsizetype slash = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        base = base.mid(slash + 1);

    QString clean;
    clean.reserve(base.size());
    for (qsizetype i = 0; i < base.size(); ++i) {
        const QChar c = base[i];
        // Characters beyond the 16-bit range arrive as two units, so their category must be read
        // from the joined code point; lone halves fall through and are dropped below.
        if (c.isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, base[i + 1]);
            const auto cat = QChar::category(code);
            if (cat != QChar::Other_Format && cat != QChar::Other_NotAssigned)
                clean += base.mid(i, 2);
            ++i;
            continue;
        }
        if (c.isSurrogate() || isUnwanted(c))
            continue;
        clean += c.isSpace() ? QChar(QLatin1Char(' ')) : c;
    }
    // Trimmed only after the filter, since removing an invisible character can expose a leading
    // dot.
    clean = trimEdges(clean);

    if (clean.toUtf8().size() > kMaxNameBytes) {
        const qsizetype ext = extensionStart(clean);
        // The extension survives whole and only the stem is shortened: with ".csv" the stem gets
        // 200 - 4 = 196 bytes.
        const QString extension = ext > 0 ? clean.mid(ext) : QString();
        clean
            = trimEdges(cutToBytes(clean.left(ext > 0 ? ext : clean.size()), kMaxNameBytes - extension.toUtf8().size()))
            + extension;
        clean = trimEdges(clean);
    }
    if (clean.isEmpty() || clean.startsWith(QLatin1Char('.')))
        return kFallbackName;
    return clean;
}

QString numberedName(const QString& name, int n)
{
    if (n <= 0)
        return name;
    const qsizetype ext = extensionStart(name);
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    return ext > 0 ? name.left(ext) + suffix + name.mid(ext) : name + suffix;
}

std::optional<QString> claimDownloadFile(const QString& folder, const QString& safeName, int maxNumber)
{
    const QString name = safeDownloadName(safeName); // cheap, and keeps this safe on its own
    const QDir dir(folder);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return std::nullopt;
    for (int n = 0; n <= maxNumber; ++n) {
        const QString candidate = numberedName(name, n);
        const QString path = dir.filePath(candidate);
        if (QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() != canonicalFolder)
            return std::nullopt;
        const QFileInfo partial(partialDownloadPath(path));
        if (partial.exists() || partial.isSymLink())
            continue;
        QFile file(path);
        // NewOnly is O_CREAT|O_EXCL: it fails on any existing entry, links included.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // A failed open with an entry present means the name is taken, so the next number is
        // tried; a dangling link needs its own test because exists() follows it.
        if (file.exists() || QFileInfo(path).isSymLink())
            continue;
        return std::nullopt; // not "taken": the folder is not writable
    }
    return std::nullopt;
}

QString partialDownloadPath(const QString& finalPath)
{
    return finalPath + QStringLiteral(".download");
}

bool discardDownload(const QString& finalPath)
{
    bool removed = true;
    for (const QString& path : {finalPath, partialDownloadPath(finalPath)}) {
        // Nothing left to remove counts as success, and a failure on one path does not stop the
        // attempt on the other.
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
            removed = false;
    }
    return removed;
}
