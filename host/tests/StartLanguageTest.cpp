// The page telling the Host its next start language, through the dispatcher, into the file the
// Host reads at its next start.
#include "BridgeDispatcher.h"
#include "StartDocument.h"
#include "StartLanguageFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The origin has no trailing slash, while the page address below has one; the dispatcher has to
// see them as belonging together for the command to get through.
const QString kApp = QStringLiteral("zentia-app://app");
const InvokeOrigin kAppPage{QStringLiteral("main"), QUrl(QStringLiteral("zentia-app://app/"))};

// Sends one app.set_start_language with `args` and returns the reply.
QJsonObject tell(StartLanguageFile* file, const QJsonObject& args)
{
    // A null `file` leaves keepStartLanguage unset, which stands for a Host that offers no place
    // to keep the language.
    BridgeServices services;
    if (file)
        services.keepStartLanguage = [file](const QString& language) { return file->write(language); };
    // Filled by the callback below, so it is declared before the dispatcher and outlives it. It is
    // returned right after handle(), which means a reply that came later would show up as an empty
    // object.
    QJsonObject reply;
    BridgeDispatcher d(kApp, services,
                       [&reply](const QString& m) { reply = QJsonDocument::fromJson(m.toUtf8()).object(); });
    d.handle(
        kAppPage,
        QString::fromUtf8(
            QJsonDocument(
                QJsonObject{
                    {"doc", "doc-1"}, {"kind", "invoke"}, {"id", 1}, {"cmd", "app.set_start_language"}, {"args", args}})
                .toJson(QJsonDocument::Compact)));
    return reply;
}

// The page's value is checked before it reaches the file. For de the reply carries invalid_args
// and the file still holds en; for sr the reply is ok and the file holds sr.
TEST(StartLanguage, ThePageTellsTheLanguageAndTheNextStartReadsIt)
{
    struct Case {
        const char* name;
        QJsonObject args;
        const char* code; // empty: ok
        const char* kept; // what the next start reads
    };
    const Case cases[] = {
        {"a built-in language", {{"language", "sr"}}, "", "sr"},
        {"a language without a prerendered screen", {{"language", "de"}}, "invalid_args", "en"},
        {"a path", {{"language", "../en"}}, "invalid_args", "en"},
        {"not a string", {{"language", 7}}, "invalid_args", "en"},
        {"no language", {}, "invalid_args", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        StartLanguageFile file(dir.filePath(QStringLiteral("start-language")));
        // Starting from a known en makes a refused command visible: had it written its value or
        // emptied the file, the read at the end would differ.
        ASSERT_TRUE(file.write(QStringLiteral("en")));
        const QJsonObject reply = tell(&file, c.args);
        EXPECT_EQ(reply.value("ok").toBool(), QLatin1String(c.code).isEmpty())
            << reply.value("message").toString().toStdString();
        // A successful reply has no code, and a missing JSON value reads as an empty string, so
        // one comparison serves both outcomes.
        EXPECT_EQ(reply.value("code").toString(), QString::fromLatin1(c.code));
        // A fresh object reads from disk, as the next start would, instead of asking the one that
        // wrote.
        EXPECT_EQ(StartLanguageFile(dir.filePath(QStringLiteral("start-language"))).read(),
                  QString::fromLatin1(c.kept));
    }
}

TEST(StartLanguage, AFileThatCannotBeWrittenIsReportedNotIgnored)
{
    QTemporaryDir dir;
    // The parent folder is missing, so write() fails and the page hears of it. The second call
    // below reaches the same code by having no service at all.
    StartLanguageFile file(dir.filePath(QStringLiteral("no-such-folder/start-language")));
    EXPECT_EQ(tell(&file, {{"language", "en"}}).value("code").toString(), QStringLiteral("service_failed"));
    EXPECT_EQ(tell(nullptr, {{"language", "en"}}).value("code").toString(), QStringLiteral("service_failed"));
}

// What the next start makes of the file: a first start and a foreign or damaged file.
TEST(StartLanguage, WhatIsReadBackDecidesTheDocument)
{
    // An absent file and an unusable one are different cases: only the absent one falls back to
    // the system's language.
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nullopt: no file
        const char* document;
    };
    const Case cases[] = {
        {"kept Russian", QByteArray("ru"), "/sign-in.ru.html"},
        {"first start: the system's language", std::nullopt, "/sign-in.sr.html"},
        {"a foreign value", QByteArray("de"), "/index.html"},
        {"damaged", QByteArray("\xff\xfe garbage"), "/index.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("start-language"));
        // With nullopt no file is created, which is the state of a first start; an empty file
        // would be a different input.
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.content);
        }
        // Without a file, sr-RS is reduced to sr and gives /sign-in.sr.html. With de or damaged
        // bytes in the file, the system's language is not consulted and the result is no language.
        const auto language
            = startdocument::expectedLanguage(StartLanguageFile(path).read(), {QStringLiteral("sr-RS")});
        // The session is fixed at None because any other state gives /index.html and would hide
        // the effect of the language.
        EXPECT_EQ(startdocument::documentFor(startdocument::Session::None, language), QString::fromLatin1(c.document));
    }
}

} // namespace
