// The desktop's light or dark preference from a settings portal of the
// test's own on a private session bus, and the palette that follows it.

#include "platform/ColourSchemeFollower.h"
#include "platform/ColourSchemePortal.h"
#include "tests/player/services/mpris/PrivateSessionBus.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The reader under test is given nothing but a bus connection, so the service, path, group and key
// here have to match what it asks for by itself. A spelling that differs would look to it like a
// portal that is not there.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString ColorScheme = QStringLiteral("color-scheme");

// The portal's settings interface: color-scheme holds `value`; an empty
// value is a key the portal does not know, answered with its error. The
// first version of the interface has no ReadOne, and its Read wraps the
// value in one more variant.
class FakeSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // With hasReadOne false the object plays the first version: ReadOne still exists as a slot but
    // answers UnknownMethod, as a bus object without that method would.
    explicit FakeSettings(bool hasReadOne) : m_hasReadOne(hasReadOne) {}

    // An unsigned 0 is the default, which the table below expects to be read as no preference. The
    // literal's u matters, since it decides the type that goes over the bus.
    QVariant value = QVariant::fromValue(0u);
    int questions = 0; // calls of ReadOne and Read

public Q_SLOTS:
    // The slot names are the D-Bus method names, because the object is exported with
    // ExportAllSlots; renaming one changes the interface.
    QDBusVariant ReadOne(const QString& group, const QString& key)
    {
        // Counted before any refusal, so a ReadOne that is turned down still shows in the total.
        ++questions;
        if (!m_hasReadOne) {
            // sendErrorReply already answers the call, and Qt then drops the slot's return value.
            // The empty variant only satisfies the signature.
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne in the first version"));
            return {};
        }
        return answer(group, key);
    }
    QDBusVariant Read(const QString& group, const QString& key)
    {
        ++questions;
        // For a value of 1 this returns a variant holding a variant holding 1, one layer more than
        // ReadOne. When answer() has sent its error, the wrapped result is dropped just the same.
        return QDBusVariant(QVariant::fromValue(answer(group, key)));
    }

private:
    QDBusVariant answer(const QString& group, const QString& key)
    {
        // An invalid QVariant has no D-Bus form, so it must be caught here and turned into the
        // error instead of being sent.
        if (group != Appearance || key != ColorScheme || !value.isValid()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        return QDBusVariant(value);
    }

    bool m_hasReadOne;
};

// The fake portal under its well-known name, for one test or one row.
class Portal {
public:
    explicit Portal(bool hasReadOne = true) : settings(hasReadOne), m_connection(testBus().connect(QStringLiteral("portal")))
    {
        // The object is registered before the name is taken, so a caller that finds the service
        // also finds the settings behind it.
        m_connection.registerObject(PortalPath, &settings, QDBusConnection::ExportAllSlots);
        m_connection.registerService(PortalService);
    }
    ~Portal()
    {
        // The name goes first, in the reverse order of the constructor. The next table row creates
        // its own Portal and needs the name free again.
        m_connection.unregisterService(PortalService);
        m_connection.unregisterObject(PortalPath);
    }

    // Only the signal goes out; settings.value keeps its old content. The new scheme therefore has
    // to come from the signal's argument, as a reader that asked again would get the old value.
    void change(const QString& group, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(PortalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The value is wrapped in QDBusVariant so that the third argument travels as a variant; a
        // bare number would change the signal's signature.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

    FakeSettings settings;

private:
    QDBusConnection m_connection;
};

// The expectation is not fatal: after a timeout the scheme is still returned, and the caller's own
// comparison reports the row.
ColourScheme settledScheme(ColourSchemePortal& reader)
{
    EXPECT_TRUE(waitFor([&] { return reader.settled(); }));
    return reader.scheme();
}

} // namespace

TEST(ColourSchemePortal, TheFirstAnswerIsThePreference)
{
    const struct {
        const char* what;
        bool hasReadOne;
        QVariant value;
        ColourScheme expected;
    } cases[] = {
        {"no preference", true, QVariant::fromValue(0u), ColourScheme::NoPreference},
        {"prefer dark", true, QVariant::fromValue(1u), ColourScheme::PreferDark},
        {"prefer light", true, QVariant::fromValue(2u), ColourScheme::PreferLight},
        {"a value the portal does not define", true, QVariant::fromValue(7u), ColourScheme::NoPreference},
        {"a text instead of a number", true, QVariant(QStringLiteral("1")), ColourScheme::NoPreference},
        {"a portal that does not know the key", true, QVariant(), ColourScheme::NoPreference},
        {"the first version of the portal, Read alone", false, QVariant::fromValue(1u), ColourScheme::PreferDark},
    };
    // Portal and reader live for one row, so no answer, count or bus name carries over to the
    // next.
    for (const auto& c : cases) {
        Portal portal(c.hasReadOne);
        portal.settings.value = c.value;
        ColourSchemePortal reader(testBus().connect(QStringLiteral("player")));
        // Checked before the event loop has run: the constructor has to send its question and
        // return without blocking on the reply.
        EXPECT_FALSE(reader.settled()) << c.what << ": the answer is not waited for";
        EXPECT_EQ(c.expected, settledScheme(reader)) << c.what;
        // One question where ReadOne exists, even when it answers NotFound: that error must not
        // lead to a second try with Read. In the last row the refused ReadOne and the Read after
        // it make two.
        EXPECT_EQ(c.hasReadOne ? 1 : 2, portal.settings.questions) << c.what;
    }
}

TEST(ColourSchemePortal, WithoutAPortalThereIsNoPreference)
{
    // No Portal is created in this test, so nobody owns the service name and the question fails
    // instead of being answered.
    ColourSchemePortal reader(testBus().connect(QStringLiteral("player")));
    EXPECT_EQ(ColourScheme::NoPreference, settledScheme(reader));

    // A QDBusConnection made from a name that was never connected is a disconnected one. No reply
    // can arrive on it, so the reader must not wait for any.
    ColourSchemePortal offline{QDBusConnection(QStringLiteral("never connected"))};
    EXPECT_TRUE(offline.settled()) << "no bus: settled at once";
    EXPECT_EQ(ColourScheme::NoPreference, offline.scheme());
}

TEST(ColourSchemePortal, AChangedSettingIsFollowed)
{
    Portal portal;
    portal.settings.value = QVariant::fromValue(2u);
    ColourSchemePortal reader(testBus().connect(QStringLiteral("player")));
    ASSERT_EQ(ColourScheme::PreferLight, settledScheme(reader));
    // The spy starts after the first answer has settled, so its count holds later changes alone.
    QSignalSpy changes(&reader, &ColourSchemePortal::schemeChanged);

    portal.change(Appearance, QStringLiteral("accent-color"), QVariant::fromValue(1u));
    portal.change(QStringLiteral("org.gnome.desktop.interface"), ColorScheme, QVariant::fromValue(1u));
    portal.change(Appearance, ColorScheme, QVariant::fromValue(1u));
    ASSERT_TRUE(waitFor([&] { return changes.count() == 1; }));
    EXPECT_EQ(ColourScheme::PreferDark, reader.scheme()) << "only the appearance's color-scheme counts";
    // The repeated 1 leaves the scheme at PreferDark and must emit nothing; the 0 after it brings
    // the count from 1 to 2.
    portal.change(Appearance, ColorScheme, QVariant::fromValue(1u));
    portal.change(Appearance, ColorScheme, QVariant::fromValue(0u));
    ASSERT_TRUE(waitFor([&] { return changes.count() == 2; }));
    EXPECT_EQ(ColourScheme::NoPreference, reader.scheme()) << "the same value twice is one change";
}

TEST(ColourSchemeFollower, DarkOnlyForFusionWithTheStylesOwnPalette)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    // QStyleFactory::create returns null for a style that is not available, so both are checked
    // before their palettes are read.
    ASSERT_TRUE(fusion && windows);
    const QPalette standard = fusion->standardPalette();
    const QPalette windowsStandard = windows->standardPalette();
    // A single colour that differs from the style's standard palette is enough to make it a
    // theme's own, which must then stay untouched.
    QPalette themeScheme = standard;
    themeScheme.setColor(QPalette::Window, QColor(20, 30, 40)); // a theme's colour scheme
    const QPalette dark = ColourSchemeFollower::darkPalette();

    const struct {
        const char* what;
        ColourScheme scheme;
        const QStyle* style;
        const QPalette* theme;
        const QPalette* expected; // null: the palette in place stays
    } cases[] = {
        {"Fusion, dark", ColourScheme::PreferDark, fusion.get(), &standard, &dark},
        {"Fusion, light", ColourScheme::PreferLight, fusion.get(), &standard, &standard},
        {"Fusion, no preference", ColourScheme::NoPreference, fusion.get(), &standard, &standard},
        {"another style, dark", ColourScheme::PreferDark, windows.get(), &windowsStandard, nullptr},
        {"a theme's own palette, dark", ColourScheme::PreferDark, fusion.get(), &themeScheme, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QPalette> palette = ColourSchemeFollower::paletteFor(c.scheme, *c.theme, *c.style);
        // A null expectation means no palette at all. The light Fusion rows do expect one, the
        // standard palette, since a switch back from dark needs something to put in its place.
        ASSERT_EQ(c.expected != nullptr, palette.has_value()) << c.what;
        if (palette) {
            EXPECT_TRUE(*palette == *c.expected) << c.what;
        }
    }
}

TEST(ColourSchemeFollower, TheApplicationPaletteTurnsDarkAndBack)
{
    // The style is fixed before the palette is saved, because the follower turns dark for Fusion
    // alone and the saved palette has to be Fusion's.
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QPalette light = QApplication::palette();
    // Lightness runs from 0 to 255. If the palette started out dark, the wait below for a value
    // under 128 would be met at once and prove nothing.
    ASSERT_GE(light.color(QPalette::Window).lightness(), 128);
    Portal portal;
    portal.settings.value = QVariant::fromValue(1u);
    ColourSchemePortal reader(testBus().connect(QStringLiteral("player")));
    ColourSchemeFollower follower(reader);
    ASSERT_TRUE(waitFor([] { return QApplication::palette().color(QPalette::Window).lightness() < 128; }));
    // Window alone is not enough: the fields' background must be dark too, and the text on it
    // light.
    EXPECT_LT(QApplication::palette().color(QPalette::Base).lightness(), 128);
    EXPECT_GT(QApplication::palette().color(QPalette::Text).lightness(), 128);

    portal.change(Appearance, ColorScheme, QVariant::fromValue(2u));
    ASSERT_TRUE(waitFor([&] { return QApplication::palette() == light; })) << "the light palette as it was";
}

#include "ColourScheme_test.moc"
