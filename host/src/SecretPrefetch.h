#pragma once

#include "SecretStore.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Asks the store for one key as soon as it is made. The page's first read of the session waits
// for it on every start; asked at start-up, the store's round trip (a few hundred milliseconds
// on a busy machine) runs while the web engine starts instead of after the page's script has.
// The early answer serves the reads of that key until the page writes or removes it; after
// that, and for every other key, each call goes to the store. Like the store, it answers from
// the event loop, never inside the call: the bridge sends a reply only after the call returned.
class PrefetchingSecretStore : public SecretStore {
public:
    PrefetchingSecretStore(SecretStore& store, QString key);
    ~PrefetchingSecretStore() override;

    void read(const QString& key, Done done) override;
    void write(const QString& key, const QString& value, Done done) override;
    void remove(const QString& key, Done done) override;

    // For the Host's own use before the page runs (which document to serve): calls `settled`
    // once the start-up read is in, with its answer while that still says what is stored, or
    // nullopt once the read failed or the page changed the key. At once when that is known.
    using Settled = std::function<void(const std::optional<BridgeResult>&)>;
    void whenSettled(Settled settled);

    // Told, as the page asks for it, that the key is being written (true) or removed (false).
    using KeyChanged = std::function<void(bool stored)>;
    void onKeyChanged(KeyChanged changed);

private:
    // Shared with the store's pending answer, which may come after this object is gone.
    struct Early;

    SecretStore& m_store;
    QString m_key;
    std::shared_ptr<Early> m_early;
    KeyChanged m_keyChanged;
    // Early answers are posted through it; they go with it.
    QObject m_answers;
};
