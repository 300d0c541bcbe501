#include "app/application.h"
#include "app/guarded_application.h"

int main(int argc, char** argv)
{
    zova::GuardedApplication app(argc, argv);
    return zova::runApplication(app);
}
