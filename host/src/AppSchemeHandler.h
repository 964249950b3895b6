#pragma once

#include "AssetTable.h"

#include <QWebEngineUrlSchemeHandler>

// Answers the app scheme from the compiled-in asset table; nothing is read from disk.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit AppSchemeHandler(const AssetTable& table, QObject* parent = nullptr);

    // Must run before the application object exists.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const AssetTable& m_table;
};
