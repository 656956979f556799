// pagewright-cli: rebuilds a project's device files without a display.
#include "cli/CommandLine.h"
#include "model/SharedState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace {

QtMessageHandler QtDefaultHandler = nullptr;

// Qt's notice that XDG_RUNTIME_DIR is unset (as under root in CI) says nothing about the
// command; every other message goes out as usual.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  QtDefaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  // The argument bytes as the shell passed them; RunCommandLineFromBytes refuses what is
  // not UTF-8 instead of decoding it into another name.
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
  std::unique_ptr<QCoreApplication> app;
  if (!arguments.isEmpty() && arguments.first() == "render") {
    // Pictures are labelled with fonts, which need a GUI application; the offscreen
    // platform gives one without a display, wherever the tool runs.
    QtDefaultHandler = qInstallMessageHandler(QuietHandler);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  InitAppPaths(LibraryFolderOfProgram(QCoreApplication::applicationDirPath()));
  return CloseStandardOutput(RunCommandLineFromBytes(arguments));
}
