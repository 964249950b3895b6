#pragma once

#include <QString>

// The language the page said its next start draws in, kept in a small file beside the web
// profile's storage, so the Host can choose the prerendered sign-in before the page runs. Only
// a language the build prerendered is ever written; anything else read back counts as unknown.
class StartLanguageFile {
public:
    explicit StartLanguageFile(QString path);

    // The kept language, or empty when there is none (first start, unreadable file).
    QString read() const;
    // Keeps `language` if it differs from what is kept; false when it is not one the Host keeps
    // or the file cannot be written.
    bool write(const QString& language);

private:
    QString m_path;
};
