#pragma once

#include <QString>

#include <optional>

// Whether a session was stored when this profile was last seen: at the last start's read of the
// credential store, or when the page last wrote or removed its session. Kept in a small file
// beside the web profile's storage, so the next start knows, before the store has answered,
// whether waiting for that answer can change the first document (only a guest's can). A hint
// and nothing more: no secret is kept, and a wrong hint only costs the faster document.
class SessionHintFile {
public:
    explicit SessionHintFile(QString path);

    // What the file said when this object was made; nullopt when there was nothing readable.
    std::optional<bool> stored() const { return m_stored; }
    // Keeps `stored` when it differs from what is kept; the file is written only then.
    void record(bool stored);

private:
    QString m_path;
    std::optional<bool> m_stored;
};
