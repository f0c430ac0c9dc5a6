/*
 * Builds message boxes whose buttons carry the program's own translated captions and turns the
 * button clicked back into a MessageResult. The blocking and the callback form share the same
 * helpers: toQt picks the icon, addButtons fills the box, and answerOf reads it once it has
 * closed. File choices pass straight to Qt's static dialogs.
 */
#include "platform/QtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    // None leaves the switch for NoIcon below; without a default label, compilers can warn when an
    // enumerator is added.
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The box's buttons, in the program's words.
void addButtons(QMessageBox& box, MessageButtons buttons)
{
    // Needed by the show() path, which alone would leave the box modeless; it must be set before
    // the box is visible.
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo) {
        box.addButton(QCoreApplication::translate("QtDialogs", "是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QCoreApplication::translate("QtDialogs", "否(&N)"), QMessageBox::NoRole);
        // Escape or closing the window then answers No.
        box.setEscapeButton(no);
        if (buttons == MessageButtons::YesNoDefaultNo)
            box.setDefaultButton(no);
    } else {
        box.addButton(QCoreApplication::translate("QtDialogs", "确定"), QMessageBox::AcceptRole);
    }
}

MessageResult answerOf(const QMessageBox& box, MessageButtons buttons)
{
    if (buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    // Roles, not captions, decide, so translations do not matter; whatever is not the Yes button
    // counts as No.
    return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? MessageResult::Yes : MessageResult::No;
}

} // namespace

MessageResult QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                                MessageIcon icon)
{
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, parent);
    addButtons(box, buttons);
    box.exec();
    return answerOf(box, buttons);
}

void QtDialogs::openMessageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                               MessageIcon icon, std::function<void(MessageResult)> done)
{
    auto* box = new QMessageBox(toQt(icon), caption, text, QMessageBox::NoButton, parent);
    addButtons(*box, buttons);
    // The box frees itself after closing, through the event loop, so it still exists when finished
    // reaches the lambda below.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, buttons, done = std::move(done)](int) { done(answerOf(*box, buttons)); });
    // show(), not open(): open() would make the box modal to its parent
    // only, and a box without one modal to nothing.
    box->show();
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    // Empty when the user cancels.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}
