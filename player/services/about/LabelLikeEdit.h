#pragma once
// A read-only line edit that looks like a label — no frame, the window's
// background — so its text reads as part of the box yet can still be
// selected and copied. It tells when the mouse moves over it and when it is
// clicked, so that it can act as a link.

#include <QLineEdit>
#include <QPoint>

class LabelLikeEdit : public QLineEdit {
    Q_OBJECT
public:
    // Room a line edit without a frame leaves around its text, in pixels.
    static constexpr int TextPadding = 6;

    explicit LabelLikeEdit(const QString& text, QWidget* parent = nullptr);

    // Whether focus by the keyboard selects the whole text, as an edit's
    // focus usually does (the default).
    void setSelectOnFocus(bool select) { m_selectOnFocus = select; }
    bool selectOnFocus() const { return m_selectOnFocus; }

    void setTextColour(const QColor& colour);
    QColor textColour() const;

Q_SIGNALS:
    // The mouse moved over the edit (reported only with mouse tracking on).
    void mouseMoved();
    // The left button went down and up on the edit without dragging, which
    // would rather be a selection.
    void clicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_selectOnFocus = true;
    bool m_pressed = false;
    QPoint m_pressAt;
};
