/*
 * Turns the first argument into the job to run, testing for an empty list before front() reads it.
 */
#include "updater/UpdateMode.h"

UpdateMode modeFromArguments(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UpdateMode::Upgrade;
    if (arguments.front() == QLatin1String("online"))
        return UpdateMode::Online;
    if (arguments.front() == QLatin1String("import"))
        return UpdateMode::Import;
    return UpdateMode::Upgrade;
}
