#pragma once
// The desktop's light or dark preference, as the XDG settings portal
// publishes it (org.freedesktop.appearance color-scheme). Asked once,
// without waiting for the answer, then followed as the portal announces
// changes. Without a portal the preference stays "none".

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;

enum class ColourScheme {
    NoPreference = 0, // the portal's 0, and anything it does not define
    PreferDark = 1,
    PreferLight = 2,
};

class ColourSchemePortal : public QObject {
    Q_OBJECT
public:
    // Sends the first question at once; the answer arrives through the event loop.
    explicit ColourSchemePortal(const QDBusConnection& bus, QObject* parent = nullptr);

    ColourScheme scheme() const { return m_scheme; }
    // Whether the portal has answered the first question, or was found missing.
    bool settled() const { return m_settled; }

    // The preference in a portal value, unwrapped from its variants.
    static ColourScheme schemeOf(const QVariant& portalValue);

Q_SIGNALS:
    // Whenever the preference differs from the last one (none at first).
    void schemeChanged(ColourScheme scheme);
    // Once: the first answer came, or the portal is missing.
    void settledChanged();

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void ask(const QString& method);
    void onAnswer(QDBusPendingCallWatcher* call, const QString& method);
    void adopt(ColourScheme scheme);
    void settle();

    QDBusConnection m_bus;
    ColourScheme m_scheme = ColourScheme::NoPreference;
    bool m_settled = false;
    bool m_changedSinceAsked = false;
};
