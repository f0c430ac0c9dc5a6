#pragma once
// The running player's side of the one-player rule: holds the lock while the
// player lives and takes the arguments of later starts.

#include <QObject>
#include <QString>
#include <QStringList>

class LocalConnection;
class LocalServer;

class InstanceServer : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,       // no other player: this one holds the lock now
        Taken,       // another player holds it
        Unavailable, // no lock can be made here (no runtime folder): run alone
    };

    explicit InstanceServer(QString dataFolder, QObject* parent = nullptr);
    ~InstanceServer() override;
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Throws PrivateFolderError when the runtime folder is not the user's.
    Claim claim();
    // Listens for later starts; a socket left by a player that crashed is
    // replaced, since only the holder of the lock may listen.
    [[nodiscard]] bool listen();
    // The player is closing: later starts become players of their own.
    void release();
    bool holdsLock() const { return m_lockHandle >= 0; }

Q_SIGNALS:
    // A later start asked this player to show itself and open its arguments;
    // its activation token (empty where it had none) lets the window come
    // to the front where the compositor asks for one.
    void openRequested(const QStringList& arguments, const QString& activationToken);

private:
    void readRequest(LocalConnection* connection);

    QString m_dataFolder;
    int m_lockHandle = -1;
    LocalServer* m_server;
};
