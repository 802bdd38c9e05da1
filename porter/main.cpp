// DataPorter: runs one command of its command line on one account set.

#include "porter/CDataPorter.h"
#include "porter/CValue.h"
#include "porter/CommandLine.h"
#include "porter/ConsoleWriter.h"

#include <clocale>
#include <vector>

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    std::vector<CString> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.push_back(FromConsoleText(argv[index]));
    return CDataPorter(CValue::GetValueStore()).Run(CommandLineFromArguments(arguments)) ? 0 : 1;
}
