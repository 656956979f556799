#pragma once
// pagewright-cli: the program's own project and output code, driven from a shell or CI.
#include <QStringList>

// Runs one command line (without the program name); returns the process exit code:
// 0 success, 1 failure (the reason printed on stderr), 2 usage error.
int RunCommandLine(const QStringList& arguments);
