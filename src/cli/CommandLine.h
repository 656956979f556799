#pragma once
// pagewright-cli: the program's own project and output code, driven from a shell or CI.
#include <QByteArray>
#include <QList>
#include <QStringList>

// Runs one command line (without the program name); returns the process exit code:
// 0 success, 1 failure (the reason printed on stderr), 2 usage error. Output that could not
// be written to stdout is a failure too.
int RunCommandLine(const QStringList& arguments);
// The same from the bytes the program was given (without the program name). An argument
// that is not valid UTF-8 would name another file or folder once decoded: it is refused
// with exit code 2 and a message naming its position (1 for the command).
int RunCommandLineFromBytes(const QList<QByteArray>& arguments);
// Closes stdout at the end of the program: a close that fails (a late write error) turns the
// exit code 0 into 1, with the reason on stderr. Returns the exit code.
int CloseStandardOutput(int exitCode);
