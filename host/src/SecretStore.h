#pragma once

#include "BridgeResult.h"

#include <QObject>
#include <QString>

#include <functional>

// The operating system's credential store as the bridge uses it: one text value per key,
// every answer asynchronous and already in the bridge's terms (see secretrules::answerFor).
class SecretStore {
public:
    using Done = std::function<void(const BridgeResult&)>;
    virtual ~SecretStore() = default;

    virtual void read(const QString& key, Done done) = 0;
    virtual void write(const QString& key, const QString& value, Done done) = 0;
    virtual void remove(const QString& key, Done done) = 0;
};

// The store through qtkeychain: the Secret Service on Linux, the Keychain on macOS, the
// Credential Manager on Windows. Never falls back to a plain file: a store that does not
// answer is reported as such and the page decides what to do.
class KeychainSecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    // `service` names this application's entries in the store (the application id).
    explicit KeychainSecretStore(QString service, QObject* parent = nullptr);

    void read(const QString& key, Done done) override;
    void write(const QString& key, const QString& value, Done done) override;
    void remove(const QString& key, Done done) override;

private:
    QString m_service;
};
