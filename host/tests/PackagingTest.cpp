/*
 * Reads the desktop entry named by ZENTIA_DESKTOP_ENTRY into a key map and checks that it
 * registers the zentia URL scheme and hands the link to the program.
 */
#include <QFile>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The "[Desktop Entry]" group's keys.
QMap<QString, QString> desktopEntry(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty map, which the test's first assertion reports.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inEntry = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Each group header switches collecting on or off, so an Exec line under a later group
        // cannot replace the main one.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

TEST(Packaging, DesktopEntryHandlesTheZentiaSchemeAndPassesTheUrl)
{
    const auto keys = desktopEntry(QStringLiteral(ZENTIA_DESKTOP_ENTRY));
    ASSERT_FALSE(keys.isEmpty()) << "cannot read " << ZENTIA_DESKTOP_ENTRY;
    EXPECT_EQ(keys.value("Type"), "Application");
    // Splitting compares whole entries, and a closing semicolon adds no empty part.
    EXPECT_TRUE(keys.value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts).contains("x-scheme-handler/zentia"));
    // Without %u the desktop would start the app without the link.
    const QStringList exec = keys.value("Exec").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_FALSE(exec.isEmpty());
    EXPECT_EQ(exec.first(), "zentia");
    EXPECT_TRUE(exec.contains("%u") || exec.contains("%U"));
}

} // namespace
