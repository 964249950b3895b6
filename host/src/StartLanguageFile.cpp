/*
 * Keeps one language code in a small file, checking it before a write but handing back whatever
 * trimmed text a read finds.
 */
#include "StartLanguageFile.h"

#include "StartDocument.h"

#include <QFile>
#include <QSaveFile>

namespace {
// A language code is a few letters; a larger file is not ours.
constexpr qint64 kMaxBytes = 64;
} // namespace

StartLanguageFile::StartLanguageFile(QString path)
    : m_path(std::move(path))
{
}

QString StartLanguageFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(kMaxBytes)).trimmed();
}

bool StartLanguageFile::write(const QString& language)
{
    if (!startdocument::reportedLanguage(language))
        return false;
    if (read() == language)
        return true;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: after a failed write, commit() returns false and keeps the
    // old file.
    file.write(language.toUtf8());
    return file.commit();
}
