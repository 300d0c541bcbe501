#include "app/application.h"
#include "app/command_line.h"
#include "app/create_database_command.h"
#include "app/guarded_application.h"
#include "app/native_command_line.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const zova::CommandLine line = zova::parseCommandLine(zova::nativeArguments(argc, argv));
    using Action = zova::CommandLine::Action;
    if (line.action == Action::Help || line.action == Action::Version) {
        // No window, so no display needed: answers on a server or in a package check too.
        zova::attachToParentConsole();
        QCoreApplication core(argc, argv);
        return zova::answerCommandLine(line);
    }
    if (line.action == Action::CreateDatabase) {
        // For an administrator on the server itself: no display needed.
        zova::attachToParentConsole();
        QCoreApplication core(argc, argv);
        return zova::runCreateDatabaseCommand(line.iniFile);
    }
    zova::GuardedApplication app(argc, argv);
    return zova::runApplication(app);
}
