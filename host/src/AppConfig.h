#pragma once

#include <QSize>
#include <QString>

// Fixed when the Host is built; nothing changes it at run time.
namespace appconfig {

inline constexpr const char* kProductName = "Zentia";
inline constexpr const char* kVersion = ZENTIA_VERSION;
inline constexpr const char* kApplicationId = ZENTIA_APP_ID;
inline constexpr const char* kDeepLinkScheme = "zentia";

// The UI is served under this scheme; "zentia-app://app" is the page's origin.
inline constexpr const char* kAppScheme = "zentia-app";
inline constexpr const char* kAppHost = "app";

inline constexpr const char* kWindowLabel = "main";
inline constexpr const char* kWindowTitle = "Zentia";
inline const QSize kWindowSize{1280, 840};
inline const QSize kWindowMinimumSize{960, 640};

// The named web profile; only a named profile keeps origin storage across restarts.
inline constexpr const char* kProfileName = "zentia";

inline QString appOrigin()
{
    return QString::fromLatin1(kAppScheme) + QStringLiteral("://") + QLatin1String(kAppHost);
}

} // namespace appconfig
