#include "SessionHintFile.h"

#include <QFile>
#include <QSaveFile>

namespace {
constexpr char kStored[] = "stored";
constexpr char kNone[] = "none";
// Either word; a larger file is not ours.
constexpr qint64 kMaxBytes = 16;
} // namespace

SessionHintFile::SessionHintFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray word = file.read(kMaxBytes).trimmed();
    if (word == kStored)
        m_stored = true;
    else if (word == kNone)
        m_stored = false;
}

void SessionHintFile::record(bool stored)
{
    if (m_stored == stored)
        return;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(stored ? kStored : kNone);
    // Only a kept word is remembered as kept: a failed write is tried again at the next change.
    if (file.commit())
        m_stored = stored;
}
