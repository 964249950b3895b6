#include "SecretPrefetch.h"

#include <QTimer>

#include <optional>
#include <vector>

struct PrefetchingSecretStore::Early {
    std::optional<BridgeResult> answer;
    std::vector<Done> waiting;
    std::vector<PrefetchingSecretStore::Settled> settledWaiting;
    // Set once the key was written or removed: the early answer no longer says what is stored.
    bool outdated = false;
};

PrefetchingSecretStore::PrefetchingSecretStore(SecretStore& store, QString key)
    : m_store(store)
    , m_key(std::move(key))
    , m_early(std::make_shared<Early>())
{
    m_store.read(m_key, [weak = std::weak_ptr<Early>(m_early), &store, key = m_key](const BridgeResult& result) {
        const auto early = weak.lock();
        if (!early)
            return;
        const auto waiting = std::exchange(early->waiting, {});
        const auto settled = std::exchange(early->settledWaiting, {});
        const bool current = result.ok && !early->outdated;
        for (const auto& tell : settled)
            tell(current ? std::optional<BridgeResult>(result) : std::nullopt);
        if (!result.ok) {
            // A store that failed this early (still starting, locked) gets asked again, now and
            // on every later read: the failure is the page's to see only when it is current.
            early->outdated = true;
            for (const auto& done : waiting)
                store.read(key, done);
            return;
        }
        early->answer = result;
        // Reads asked before a write get the answer of their time, in the order they asked.
        for (const auto& done : waiting)
            done(result);
    });
}

PrefetchingSecretStore::~PrefetchingSecretStore() = default;

void PrefetchingSecretStore::read(const QString& key, Done done)
{
    if (key != m_key || m_early->outdated) {
        m_store.read(key, std::move(done));
        return;
    }
    if (m_early->answer) {
        QTimer::singleShot(0, &m_answers, [done = std::move(done), answer = *m_early->answer] { done(answer); });
        return;
    }
    m_early->waiting.push_back(std::move(done));
}

void PrefetchingSecretStore::whenSettled(Settled settled)
{
    if (m_early->outdated) {
        settled(std::nullopt);
        return;
    }
    if (m_early->answer) {
        settled(m_early->answer);
        return;
    }
    m_early->settledWaiting.push_back(std::move(settled));
}

void PrefetchingSecretStore::onKeyChanged(KeyChanged changed)
{
    m_keyChanged = std::move(changed);
}

void PrefetchingSecretStore::write(const QString& key, const QString& value, Done done)
{
    if (key == m_key) {
        m_early->outdated = true;
        if (m_keyChanged)
            m_keyChanged(true);
    }
    m_store.write(key, value, std::move(done));
}

void PrefetchingSecretStore::remove(const QString& key, Done done)
{
    if (key == m_key) {
        m_early->outdated = true;
        if (m_keyChanged)
            m_keyChanged(false);
    }
    m_store.remove(key, std::move(done));
}
