#include "editFormU.h"

#include "mainFormU.h"

TEditForm::TEditForm(TMainForm* mainForm)
    : QDialog(mainForm), FMainForm(mainForm)
{
    setWindowTitle(QStringLiteral("电台列表编辑器"));
    setFixedSize(360, 241);
}
