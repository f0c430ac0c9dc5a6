/*
 * Reads the desktop's colour preference over D-Bus without blocking, and keeps it current. The
 * constructor asks with ReadOne, and onAnswer() turns to Read where that method is unknown.
 * Answers and announced changes both pass through schemeOf() to adopt(), which signals only a real
 * difference, and then to settle(), which signals once.
 */
#include "platform/ColourSchemePortal.h"

#include "platform/LogCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Group = QStringLiteral("org.freedesktop.appearance");
const QString Key = QStringLiteral("color-scheme");
// The portal's first version has Read alone, which wraps the value once more.
const QString ReadOne = QStringLiteral("ReadOne");
const QString Read = QStringLiteral("Read");

} // namespace

ColourSchemePortal::ColourSchemePortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected()) {
        // Emitted before the creator can connect to settledChanged(), so callers must look at
        // settled() first.
        settle();
        return;
    }
    // The slot's types are looked up by name: QDBusVariant's must be known first.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before asking, so that no change is lost between the answer and the subscription.
    if (!m_bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString,QString,QDBusVariant))))
        qCWarning(playerLog, "the settings portal's changes cannot be followed: %s", qUtf8Printable(m_bus.lastError().message()));
    ask(ReadOne);
}

ColourScheme ColourSchemePortal::schemeOf(const QVariant& portalValue)
{
    QVariant value = portalValue;
    // Peels however many wrappers there are: a variant holding a variant holding 1 ends as the
    // plain 1, PreferDark.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // The portal sends an unsigned 32-bit number; any other type is no preference.
    const int type = value.userType();
    if (type != QMetaType::UInt && type != QMetaType::Int && type != QMetaType::UChar)
        return ColourScheme::NoPreference;
    switch (value.toUInt()) {
    case 1: return ColourScheme::PreferDark;
    case 2: return ColourScheme::PreferLight;
    default: return ColourScheme::NoPreference;
    }
}

void ColourSchemePortal::ask(const QString& method)
{
    QDBusMessage question = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    question << Group << Key;
    // A child of this object: if the portal object goes first, the watcher goes too and onAnswer()
    // is not called.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(question), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        onAnswer(finished, method);
    });
}

void ColourSchemePortal::onAnswer(QDBusPendingCallWatcher* call, const QString& method)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        // Read is tried only after ReadOne, so a service that knows neither ends in settle()
        // instead of being asked forever.
        if (method == ReadOne && reply.error().type() == QDBusError::UnknownMethod) {
            ask(Read);
            return;
        }
        qCDebug(playerLog, "no colour scheme from the settings portal: %s", qUtf8Printable(reply.error().message()));
        settle();
        return;
    }
    // A change announced while we asked is newer than the answer.
    if (!m_changedSinceAsked)
        adopt(schemeOf(QVariant::fromValue(reply.value())));
    settle();
}

void ColourSchemePortal::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // Other settings must not set m_changedSinceAsked, or the pending answer would be dropped for
    // nothing.
    if (group != Group || key != Key)
        return;
    m_changedSinceAsked = true;
    adopt(schemeOf(value.variant()));
    settle();
}

void ColourSchemePortal::adopt(ColourScheme scheme)
{
    if (scheme == m_scheme)
        return;
    // Stored before the signal, so that a slot calling scheme() reads the new value.
    m_scheme = scheme;
    Q_EMIT schemeChanged(m_scheme);
}

void ColourSchemePortal::settle()
{
    if (m_settled)
        return;
    m_settled = true;
    Q_EMIT settledChanged();
}
