// Zentia desktop Host: one instance per user, one window `main`, the UI served from memory.
#include "AppConfig.h"
#include "AppContext.h"
#include "AppSchemeHandler.h"
#include "Bridge.h"
#include "BundleSwap.h"
#include "DeepLinks.h"
#include "Downloads.h"
#include "LaunchMessage.h"
#include "MainWindow.h"
#include "Opener.h"
#include "QuitOnSignal.h"
#include "SecretPrefetch.h"
#include "SecretRules.h"
#include "SecretStore.h"
#include "SessionHintFile.h"
#include "SingleInstance.h"
#include "StackThread.h"
#include "StartDocument.h"
#include "StartLanguageFile.h"
#include "StartupTrace.h"
#include "UpdateRelaunch.h"
#include "Updater.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kExitFatal = 101;
constexpr int kExitNotStarted = 1;
constexpr std::size_t kContextStack = 8u << 20;

int fatalStart(const QString& reason)
{
    std::fprintf(stderr, "zentia: running the application failed: %s\n", qPrintable(reason));
    return kExitFatal;
}

QtMessageHandler g_defaultMessages = nullptr;

// While the application and its window are being built, Qt's fatal messages (no platform
// plugin, no display) end the start with the fatal exit status instead of an abort.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        fatalStart(message);
        std::fflush(stderr);
        std::_Exit(kExitFatal);
    }
    if (g_defaultMessages)
        g_defaultMessages(type, context, message);
}

// A named profile whose storage folder cannot be made would keep nothing across restarts.
bool ensureStorage(const QWebEngineProfile& profile)
{
    const QString path = profile.persistentStoragePath();
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isWritable();
}

// Only test builds open the web engine's DevTools port (to 127.0.0.1), so end-to-end tests can
// drive the real app; every other build closes it even when the environment asks for it.
void configureDevTools()
{
#ifdef ZENTIA_TEST_BUILD
    const QByteArray port = qgetenv("ZENTIA_DEVTOOLS_PORT");
    if (!port.isEmpty())
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + port);
    else
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
#else
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
#endif
}

// Test builds record the URLs they would open (one per line) in the file this variable names,
// instead of starting a browser; other builds ignore it.
QString openerRecordFile()
{
#ifdef ZENTIA_TEST_BUILD
    return QString::fromLocal8Bit(qgetenv("ZENTIA_OPENER_RECORD"));
#else
    return {};
#endif
}

QUrl startUrl()
{
#ifdef ZENTIA_UI_DEV_SERVER
    return QUrl(QStringLiteral("http://127.0.0.1:8081/"));
#else
    return QUrl(appconfig::appOrigin() + QStringLiteral("/"));
#endif
}

// The installed bundle is the folder of the executable (symbolic links resolved).
QString bundlePath()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
}

// Test builds take the update endpoint, the signing key and the running version from the
// environment and the bundle, so an end-to-end journey can offer the same executable as a newer
// version signed with a key made for the run. Other builds use only what was compiled in.
UpdaterConfig updaterConfig()
{
    UpdaterConfig c;
    c.endpointTemplate = QStringLiteral(ZENTIA_UPDATE_ENDPOINT);
    c.publicKey = QStringLiteral(ZENTIA_UPDATE_PUBLIC_KEY);
    c.appId = QString::fromLatin1(appconfig::kApplicationId);
    c.version = QString::fromLatin1(appconfig::kVersion);
    c.bundlePath = bundlePath();
#ifdef ZENTIA_TEST_BUILD
    if (const QByteArray e = qgetenv("ZENTIA_UPDATE_ENDPOINT"); !e.isEmpty())
        c.endpointTemplate = QString::fromUtf8(e);
    if (const QByteArray k = qgetenv("ZENTIA_UPDATE_PUBLIC_KEY"); !k.isEmpty())
        c.publicKey = QString::fromLatin1(k);
    if (const QString v = bundleswap::bundleVersion(c.bundlePath); !v.isEmpty())
        c.version = v;
#endif
    return c;
}

// How long a freshly installed version has to bring its window up before the previous one
// comes back.
constexpr int kFirstStartWithinMs = 60'000;

QString singleInstanceSocket()
{
    return socketPathFor(socketNameFor(QString::fromLatin1(appconfig::kApplicationId)),
                         QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath(),
                         static_cast<unsigned>(::getuid()));
}

// How long the first document waits for the credential store's start-up answer. Asked before
// the web engine starts, the store has mostly answered by the time the page is asked for
// (measured: some 30-60 ms before, median). Any wait is a delay for a signed-in start, whose
// page would have loaded its script meanwhile, so it is kept short; past it the plain page is
// served.
constexpr int kStartDocumentWaitMs = 150;

// Test builds take a longer wait from the environment, so a journey on a busy machine gets the
// document the session decides and not the one a slow store leaves it with.
int startDocumentWaitMs()
{
#ifdef ZENTIA_TEST_BUILD
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZENTIA_START_DOCUMENT_WAIT_MS", &ok);
    if (ok && ms >= 0)
        return ms;
#endif
    return kStartDocumentWaitMs;
}

// Serves the prerendered sign-in to a guest the store said has no session, in the language the
// page will draw in; anything less certain gets the plain page.
AppSchemeHandler::StartDocumentChooser startDocumentChooser(PrefetchingSecretStore& session,
                                                            std::optional<QString> language,
                                                            std::optional<bool> lastSessionStored)
{
    return [&session, language, lastSessionStored](const AppSchemeHandler::Serve& serve) {
        auto served = std::make_shared<bool>(false);
        const auto once = [served, serve](const QString& document) {
            if (!std::exchange(*served, true))
                serve(document);
        };
        session.whenSettled([once, language](const std::optional<BridgeResult>& answer) {
            once(startdocument::documentFor(startdocument::sessionFrom(answer), language));
        });
        if (*served)
            return;
        if (!startdocument::waitsForSession(language, lastSessionStored)) {
            once(QString::fromLatin1(startdocument::kPlainDocument));
            return;
        }
        QTimer::singleShot(startDocumentWaitMs(), qApp,
                           [once] { once(QString::fromLatin1(startdocument::kPlainDocument)); });
    };
}

} // namespace

// Everything that needs the application object; an installed update is started after it is gone.
static int runApplication(int& argc, char** argv, SingleInstance& singleInstance, SingleInstance::Probe probe,
                          const QStringList& args, QString* relaunchBundle)
{
    g_defaultMessages = qInstallMessageHandler(startupMessages);
    AppSchemeHandler::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    startuptrace::mark("application object");
    QApplication::setApplicationName(QString::fromLatin1(appconfig::kProductName));
    QApplication::setApplicationVersion(QString::fromLatin1(appconfig::kVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(appconfig::kApplicationId));
    if (probe == SingleInstance::Probe::NoInstance) {
        // Another launch may have become the instance since the probe; this one then hands over.
        const SingleInstance::Role role = singleInstance.listen();
        if (role == SingleInstance::Role::Secondary)
            return 0;
        if (role == SingleInstance::Role::Refused)
            return kExitNotStarted;
    }

    // Asked before the web engine starts: every start's page waits for the session, and the
    // store's answer is there by the time the page asks.
    KeychainSecretStore secrets(QString::fromLatin1(appconfig::kApplicationId));
    PrefetchingSecretStore sessionSecrets(secrets, QString::fromLatin1(secretrules::kSessionKey));
    startuptrace::mark("credential store asked for the session");

    std::optional<AppContext> context;
    const StackThreadResult built
        = runOnStackThread("zentia-context", kContextStack, [&] { context = buildAppContext(embeddedAssets()); });
    if (built.status == StackThreadResult::Status::CannotSpawn) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
        return kExitFatal;
    }
    if (built.status == StackThreadResult::Status::Panicked) {
        std::fprintf(stderr, "the generated application context panicked during creation: %s\n", built.what.c_str());
        return kExitFatal;
    }

    startuptrace::mark("application context");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(context->windowIcon)));

    auto* profile = new QWebEngineProfile(QString::fromLatin1(appconfig::kProfileName));
    if (!ensureStorage(*profile)) {
        const QString path = profile->persistentStoragePath();
        delete profile;
        return fatalStart(QStringLiteral("cannot create the web profile's storage folder %1").arg(path));
    }
    startuptrace::mark("web profile");
    auto* schemeHandler = new AppSchemeHandler(*context->assets, profile);
    StartLanguageFile startLanguage(QDir(profile->persistentStoragePath()).filePath(QStringLiteral("start-language")));
    // Kept right by the start-up read itself and by every session the page writes or removes.
    auto sessionHint = std::make_shared<SessionHintFile>(
        QDir(profile->persistentStoragePath()).filePath(QStringLiteral("start-session")));
    const std::optional<bool> lastSessionStored = sessionHint->stored();
    sessionSecrets.whenSettled([sessionHint](const std::optional<BridgeResult>& answer) {
        const startdocument::Session known = startdocument::sessionFrom(answer);
        if (known != startdocument::Session::Unknown)
            sessionHint->record(known == startdocument::Session::Stored);
    });
    sessionSecrets.onKeyChanged([sessionHint](bool stored) { sessionHint->record(stored); });
    schemeHandler->setStartDocumentChooser(startDocumentChooser(
        sessionSecrets, startdocument::expectedLanguage(startLanguage.read(), QLocale::system().uiLanguages()),
        lastSessionStored));
    profile->installUrlSchemeHandler(appconfig::kAppScheme, schemeHandler);

    // The native services, in the order they are registered: single instance (above), update
    // (signed packages from the endpoint compiled in), process, credential store, URL opener,
    // deep links.
    bool restartRequested = false;
    BridgeServices services;
    services.exit = [](int code) {
        QMetaObject::invokeMethod(
            qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
    services.restart = [&restartRequested] {
        restartRequested = true;
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
    services.profileOffTheRecord = [profile] { return profile->isOffTheRecord(); };
    Updater updater(updaterConfig());
    services.updater = &updater;
    services.appVersion = updater.config().version;
    services.secrets = &sessionSecrets;
    services.keepStartLanguage = [&startLanguage](const QString& language) { return startLanguage.write(language); };
    Opener opener(Downloads::folder(), openerRecordFile());
    services.opener = &opener;
    DeepLinks deepLinks(args);
    services.deepLinks = &deepLinks;
    QObject::connect(&singleInstance, &SingleInstance::launched, &deepLinks, &DeepLinks::takeLaunch);
    Downloads downloads(profile);

    QuitOnSignal quitOnSignal;
    int status = 0;
    {
        auto window = std::make_unique<MainWindow>(profile, startUrl(), opener, services);
        startuptrace::mark("window and page");
        QObject::connect(&deepLinks, &DeepLinks::received, window->bridge(), [&window](const QStringList& urls) {
            window->bridge()->emitEvent(QString::fromLatin1(BridgeDispatcher::kNewDeepLinkEvent),
                                        QJsonArray::fromStringList(urls));
        });
        // A version that an update just swapped in has started once its page is up: the
        // previous version can go.
        if (bundleswap::awaitingFirstStart(updater.config().bundlePath)) {
            const QString bundle = updater.config().bundlePath;
            QObject::connect(window->view()->page(), &QWebEnginePage::loadFinished, &updater, [bundle](bool ok) {
                if (ok && bundleswap::awaitingFirstStart(bundle))
                    bundleswap::confirmStarted(bundle);
            });
        }
        // Tells the page where a file it handed over was saved, so it can offer to show it.
        QObject::connect(&downloads, &Downloads::finished, window->bridge(),
                         [&window](const QString& suggested, const QString& path, bool ok) {
                             window->bridge()->emitEvent(QString::fromLatin1(Downloads::kFinishedEvent),
                                                         QJsonObject{{QStringLiteral("suggested"), suggested},
                                                                     {QStringLiteral("path"), path},
                                                                     {QStringLiteral("ok"), ok}});
                         });
        window->show();
        startuptrace::mark("window shown");
        qInstallMessageHandler(g_defaultMessages);
        status = QApplication::exec();
    }
    // Deleting the profile after its pages shuts the storage backend down in order, which
    // writes pending origin storage to disk.
    delete profile;
    if (restartRequested) {
        // The socket must be gone first, or the new process would hand over to this one.
        singleInstance.close();
        const QString installed = updater.installedBundle();
        if (!installed.isEmpty()) {
            // Started by main() once the application object and with it the web engine are
            // gone, so the new version finds its ports and files free.
            *relaunchBundle = installed;
            return status;
        }
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
            std::fprintf(stderr, "zentia: could not start the application again\n");
            return kExitFatal;
        }
    }
    return status;
}

int main(int argc, char** argv)
{
    startuptrace::mark("main");
    configureDevTools();

    // The first native service: a later launch hands its arguments over and leaves before the
    // window system or any window is touched.
    SingleInstance singleInstance(singleInstanceSocket());
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const auto probe = singleInstance.probe(Launch{QDir::currentPath(), args});
    if (probe == SingleInstance::Probe::AnotherRunning)
        return 0;
    // An instance that runs but did not take this launch: a second app on the same profile
    // would get throwaway storage, so nothing starts (the cause is on standard error).
    if (probe == SingleInstance::Probe::HandOverFailed || probe == SingleInstance::Probe::UnsafeFolder)
        return kExitNotStarted;

    QString relaunchBundle;
    const int status = runApplication(argc, argv, singleInstance, probe, args, &relaunchBundle);
    if (!relaunchBundle.isEmpty())
        return relaunchInstalledBundle(relaunchBundle, {}, kFirstStartWithinMs);
    return status;
}
