#pragma once

#include "AssetTable.h"

#include <QWebEngineUrlSchemeHandler>

#include <functional>

// Answers the app scheme from the compiled-in asset table; nothing is read from disk.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit AppSchemeHandler(const AssetTable& table, QObject* parent = nullptr);

    // Must run before the application object exists.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Picks the document for the app's first navigation ("/") and hands its asset path to
    // `serve`, at once or once it knows; without a chooser "/" is the plain page.
    using Serve = std::function<void(const QString& path)>;
    using StartDocumentChooser = std::function<void(Serve serve)>;
    void setStartDocumentChooser(StartDocumentChooser chooser);

private:
    void serve(QWebEngineUrlRequestJob* job, const QByteArray& path);

    const AssetTable& m_table;
    StartDocumentChooser m_chooseStartDocument;
};
