#pragma once
// A label of the status panel (the play state, the time, the bit rate). A
// screen reader hears its name (what it is: "播放状态") and its description
// (what it says now: "正在缓冲(40%)"), told of each change as it comes.

#include <QLabel>

class StatusLabel : public QLabel {
    Q_OBJECT
public:
    // Transparent on the panel, vertically centred.
    StatusLabel(Qt::Alignment alignment, QWidget* parent = nullptr);

public Q_SLOTS:
    void setStatusText(const QString& text);
};
