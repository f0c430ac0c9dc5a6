#pragma once
// The server list: a two-column report list, read-only, whole rows selected.
// A click on empty space clears the selection, and every click (on a row or
// not) is reported once the button is released.

#include <QTreeWidget>

class ServerListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ServerListView(QWidget* parent = nullptr);

    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

Q_SIGNALS:
    void rowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
