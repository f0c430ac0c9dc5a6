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
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageResult QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                                MessageIcon icon)
{
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo) {
        box.addButton(QCoreApplication::translate("QtDialogs", "是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QCoreApplication::translate("QtDialogs", "否(&N)"), QMessageBox::NoRole);
        box.setEscapeButton(no);
        if (buttons == MessageButtons::YesNoDefaultNo)
            box.setDefaultButton(no);
        box.exec();
        return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? MessageResult::Yes : MessageResult::No;
    }
    box.addButton(QCoreApplication::translate("QtDialogs", "确定"), QMessageBox::AcceptRole);
    box.exec();
    return MessageResult::Ok;
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}
