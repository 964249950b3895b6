/*
 * Derives the socket's path from the application id and turns a launch into a JSON object and
 * back; the two keys written by encodeLaunch are the ones decodeLaunch requires.
 */
#include "LaunchMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString socketNameFor(const QString& applicationId)
{
    QString name = applicationId;
    name.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return name;
}

QString socketPathFor(const QString& socketName, const QString& runtimeDir, const QString& tempDir, unsigned userId)
{
    // With "/run/user/1000" and the name "app" this gives "/run/user/1000/app.sock"; without a
    // runtime folder, "/tmp" and user 1000 give "/tmp/zentia-1000/app.sock".
    if (!runtimeDir.isEmpty())
        return runtimeDir + QLatin1Char('/') + socketName + QStringLiteral(".sock");
    return tempDir + QStringLiteral("/zentia-") + QString::number(userId) + QLatin1Char('/') + socketName
        + QStringLiteral(".sock");
}

QByteArray encodeLaunch(const Launch& launch)
{
    QJsonObject o;
    o.insert(QStringLiteral("cwd"), launch.workingDirectory);
    o.insert(QStringLiteral("args"), QJsonArray::fromStringList(launch.arguments));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Launch> decodeLaunch(const QByteArray& bytes)
{
    // Checked before parsing, so oversized input costs no parse; exactly 1048576 bytes still pass.
    if (bytes.size() > kMaxLaunchMessage)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue cwd = o.value(QStringLiteral("cwd"));
    const QJsonValue args = o.value(QStringLiteral("args"));
    if (!cwd.isString() || !args.isArray())
        return std::nullopt;
    Launch launch{cwd.toString(), {}};
    for (const QJsonValue& a : args.toArray()) {
        // One wrong argument rejects the whole message rather than handing on a shortened list.
        if (!a.isString())
            return std::nullopt;
        launch.arguments << a.toString();
    }
    return launch;
}
