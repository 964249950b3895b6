#pragma once

#include "LaunchMessage.h"

#include <QObject>
#include <QStringList>

// The "zentia" URLs among a launch's arguments, in order; anything else is ignored.
QStringList deepLinksIn(const QStringList& arguments);

// Deep links of the app's scheme: those that started the app stay readable as the current
// links; those handed over by later launches are announced as they come.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    explicit DeepLinks(const QStringList& startArguments, QObject* parent = nullptr);

    const QStringList& current() const { return m_current; }

public slots:
    void takeLaunch(const Launch& launch);

signals:
    void received(const QStringList& urls);

private:
    QStringList m_current;
};
