// The main window's own colours on the light and the dark palette, and the
// widgets that carry them following a change of palette.

#include "platform/ColourSchemeFollower.h"
#include "player/AccentButton.h"
#include "player/StatusPanel.h"
#include "player/ThemeColours.h"

#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the palette by value, so it outlives the style object, which is deleted when the
// function ends.
QPalette fusionLight()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

} // namespace

TEST(ThemeColours, TheLightPaletteKeepsTheDescribedColours)
{
    const QPalette light = fusionLight();
    EXPECT_EQ(QColor(237, 237, 228), ThemeColours::statusPanel(light));
    EXPECT_EQ(QColor(Qt::blue), ThemeColours::playText(light));
    EXPECT_EQ(QColor(Qt::red), ThemeColours::stopText(light));
}

TEST(ThemeColours, EveryTextReadsOnTheDarkPalette)
{
    const QPalette dark = ColourSchemeFollower::darkPalette();
    // The captions of both buttons are measured against the palette's button colour, the panel's
    // labels against the panel's own colour.
    const QColor button = dark.color(QPalette::Button);
    const QColor panel = ThemeColours::statusPanel(dark);
    const struct {
        const char* what;
        QColor text;
        QColor background;
    } cases[] = {
        {"Play", ThemeColours::playText(dark), button},
        {"Stop", ThemeColours::stopText(dark), button},
        {"the status panel's labels", dark.color(QPalette::WindowText), panel},
    };
    // 4.5 is the WCAG minimum contrast for text of normal size.
    for (const auto& c : cases)
        EXPECT_GE(ThemeColours::contrastRatio(c.text, c.background), 4.5) << c.what;
    // Contrast alone would also pass white text or a light panel with dark labels, so these checks
    // pin the panel to the darker half of the 0 to 255 lightness range and each caption to its
    // hue.
    EXPECT_LT(panel.lightness(), 128) << "a dark panel on a dark window";
    EXPECT_GT(ThemeColours::stopText(dark).red(), ThemeColours::stopText(dark).green()) << "Stop stays red";
    EXPECT_GT(ThemeColours::playText(dark).blue(), ThemeColours::playText(dark).red()) << "Play stays blue";
}

TEST(ThemeColours, AReadableColourIsLeftAsItIs)
{
    // By the WCAG formula red on this light grey reaches only about 3.5, less than the 4.5 asked
    // above, and must still come back unchanged. Raising the limit in readableOn to 4.5 would
    // break this line and the light palette's plain red.
    EXPECT_EQ(QColor(Qt::red), ThemeColours::readableOn(Qt::red, QColor(239, 239, 239)));
    EXPECT_EQ(QColor(255, 200, 0), ThemeColours::readableOn(QColor(255, 200, 0), QColor(20, 20, 20)));
    // The largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_DOUBLE_EQ(21.0, ThemeColours::contrastRatio(Qt::black, Qt::white));
}

TEST(ThemeColours, ThePanelAndTheButtonsFollowAPaletteChange)
{
    QWidget window;
    window.setPalette(fusionLight());
    // Both widgets belong to the window and set no palette here, so a change on the window reaches
    // them by inheritance.
    auto* panel = new StatusPanel(&window);
    panel->resize(100, 20);
    auto* play = new AccentButton(QStringLiteral("播放"), &ThemeColours::playText, &window);
    ASSERT_EQ(QColor(Qt::blue), play->captionColour());
    // Pixel (50, 10) is the middle of the 100 by 20 panel, so this checks what is really painted,
    // away from the edges.
    ASSERT_EQ(QColor(237, 237, 228), panel->grab().toImage().pixelColor(50, 10));

    const QPalette dark = ColourSchemeFollower::darkPalette();
    window.setPalette(dark);
    EXPECT_EQ(ThemeColours::playText(dark), play->captionColour());
    EXPECT_EQ(ThemeColours::statusPanel(dark).rgb(), panel->grab().toImage().pixel(50, 10));
    // Going back to light catches a colour that was adjusted once for dark and then kept.
    window.setPalette(fusionLight());
    EXPECT_EQ(QColor(Qt::blue), play->captionColour()) << "and back";
}
