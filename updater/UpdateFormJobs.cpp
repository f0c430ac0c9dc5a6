// The start button's jobs: program upgrade, online station data update and
// import of a station text file.

#include "UpdateFormU.h"

void TupdateForm::startBtnClick()
{
}

void TupdateForm::OnlineDataUpdate()
{
}

void TupdateForm::ImportDataFile()
{
}
