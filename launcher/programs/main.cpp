// The one source of the two programs: EstateLauncher starts with the start-up
// procedure; StoreConsole (built with ESTATE_STORE_CONSOLE) with the database console.

#include <QApplication>

#ifdef ESTATE_STORE_CONSOLE
#include "launcher/frmStoreConsole.h"
#else
#include "launcher/StartUp.h"
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifdef ESTATE_STORE_CONSOLE
    frmStoreConsole console;
    console.DoModal();
    return 0;
#else
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return Main(CString(arguments.join(QLatin1Char(' '))));
#endif
}
