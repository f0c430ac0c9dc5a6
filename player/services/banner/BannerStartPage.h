#pragma once
// The banner's start page, drawn without the web engine: the picture
// default.gif of the application folder, centred at the top on the strip's
// colour and linked to the home page. Without the picture the link is empty
// and the strip shows its colour only. Where the picture is the one we ship
// and the screen has more than one pixel per point, the same picture drawn
// as lines is shown instead, so it stays sharp at any scale.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

class QMovie;
class Shell;

class BannerStartPage : public QWidget {
    Q_OBJECT
public:
    // Looks for the picture now.
    BannerStartPage(const std::filesystem::path& picture, QString homeUrl, Shell& shell, QWidget* parent = nullptr);
    ~BannerStartPage() override;

    bool hasPicture() const { return m_movie != nullptr; }
    // Whether the picture is the shipped one, of which a drawing in lines exists.
    bool hasSharpPicture() const { return m_sharp; }
    // Where the picture, and so the link, is; empty without a picture.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap sharpPicture(qreal ratio);

    QString m_homeUrl;
    Shell& m_shell;
    std::unique_ptr<QMovie> m_movie; // plays an animated picture as a browser would
    bool m_pressedOnLink = false;
    bool m_sharp = false;
    QPixmap m_sharpPicture; // drawn for the pixel ratio it was last asked for
};
