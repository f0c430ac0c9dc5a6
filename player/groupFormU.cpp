#include "groupFormU.h"

#include "mainFormU.h"

TGroupForm::TGroupForm(TMainForm* mainForm)
    : QDialog(mainForm), FMainForm(mainForm)
{
    setWindowTitle(QStringLiteral("添加组名"));
    setFixedSize(249, 103);
}
