#include "BridgeCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// A command invoked somewhere in the page's code, and the first place it was seen.
using Invocations = QMap<QString, QString>;

// `invoke('name'`, `invoke<T>("name"`, `bridge.invoke(`name``: every call with a literal command
// name. Calls that pass a variable (the generic forwarder) name no command and are skipped.
const QRegularExpression kInvoke(QStringLiteral(R"re(\binvoke\s*(?:<[^>()]*>)?\s*\(\s*(['"`])([^'"`$]+)\1)re"));

void collect(const QString& file, const QString& text, Invocations& into)
{
    auto it = kInvoke.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int line = text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
        if (!into.contains(m.captured(2)))
            into.insert(m.captured(2), QStringLiteral("%1:%2").arg(file).arg(line));
    }
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The UI's shipped source: not its tests, which may call made-up commands on purpose, nor
// installed packages or build output.
void collectTree(const QString& dir, const QString& shownAs, Invocations& into)
{
    static const QSet<QString> kSkippedFolders{"node_modules", "dist", "build", "coverage"};
    static const QRegularExpression kTestFile(QStringLiteral(R"(\.(test|spec)\.[cm]?[jt]sx?$)"));
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString shown = shownAs + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!kSkippedFolders.contains(entry.fileName()) && !entry.isSymLink())
                collectTree(entry.filePath(), shown, into);
        } else if (QStringList{"ts", "tsx", "js", "jsx", "mjs"}.contains(entry.suffix())
                   && !kTestFile.match(entry.fileName()).hasMatch()) {
            collect(shown, readText(entry.filePath()), into);
        }
    }
}

// Every place the page's code can invoke from: the UI, and the page half of the bridge.
Invocations invocationsInPageCode()
{
    Invocations found;
    collectTree(QStringLiteral(ZENTIA_UI_SOURCE_DIR), QStringLiteral("ui"), found);
    collect(QStringLiteral("host/src/bridge/bridge.js"), readText(QStringLiteral(ZENTIA_BRIDGE_SCRIPT)), found);
    return found;
}

TEST(BridgeCommandTable, ScannerFindsEveryFormOfLiteralInvoke)
{
    Invocations found;
    collect("a.ts",
            "invoke('a.one');\n"
            "return invoke<string[] | null>(\"a.two\", { x });\n"
            "bridge.invoke(`a.three`)\n"
            "getBridge().invoke(cmd, args)\n"
            "invoke(`a.${dynamic}`)\n"
            "reinvoke('not.this')\n",
            found);
    EXPECT_EQ(found.keys(), (QStringList{"a.one", "a.three", "a.two"}));
    EXPECT_EQ(found.value("a.two"), "a.ts:2");
}

TEST(BridgeCommandTable, EveryCommandThePageInvokesIsInTheTable)
{
    const Invocations invoked = invocationsInPageCode();
    // Guards against a moved UI tree or a changed calling style making this test pass on nothing.
    ASSERT_GE(invoked.size(), 5) << "found too few invocations under " << ZENTIA_UI_SOURCE_DIR;
    for (auto it = invoked.cbegin(); it != invoked.cend(); ++it)
        EXPECT_NE(findBridgeCommand(it.key()), nullptr)
            << it.key().toStdString() << " (invoked at " << it.value().toStdString() << ") is not in the command table";
}

TEST(BridgeCommandTable, EveryGrantedCommandHasACaller)
{
    const Invocations invoked = invocationsInPageCode();
    ASSERT_FALSE(invoked.isEmpty());
    for (const BridgeCommand& c : bridgeCommands()) {
        if (c.granted)
            EXPECT_TRUE(invoked.contains(QLatin1String(c.name)))
                << c.name << " is granted but nothing in the page invokes it: drop the row or its grant";
        else if (!invoked.contains(QLatin1String(c.name)))
            std::cout << "note: " << c.name << " is refused and nothing invokes it any more\n";
    }
}

TEST(BridgeCommandTable, NamesAreUniqueAndFoundByName)
{
    QSet<QString> seen;
    for (const BridgeCommand& c : bridgeCommands()) {
        EXPECT_FALSE(seen.contains(QLatin1String(c.name))) << c.name << " appears twice";
        seen.insert(QLatin1String(c.name));
        EXPECT_EQ(findBridgeCommand(QLatin1String(c.name)), &c) << c.name;
    }
    EXPECT_EQ(findBridgeCommand("opener.open_url.extra"), nullptr);
    EXPECT_EQ(findBridgeCommand(""), nullptr);
}

} // namespace
