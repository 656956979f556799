/*
 * A command-line front end runs the program's project work without windows: new, check, output,
 * info and render, plus help. RunCommandLineFromBytes decodes the raw arguments as UTF-8 and hands
 * them to RunCommandLine. RunCommandLine runs one command through RunOneCommand and then lets
 * FlushOutput check that stdout took everything. CloseStandardOutput is meant to be called last,
 * to catch failures that show up only when stdout is closed. Each command parses its arguments (a
 * TUsageError means exit 2), opens the project through a TSession and runs its steps under
 * RunGuarded. Results go to stdout and diagnostics to stderr, and the shared PrintedErrors counter
 * lets Failed add a reason only when nothing has been reported yet.
 */
#include "cli/CommandLine.h"

#include "app/HeadlessProjectView.h"
#include "app/ProjectData.h"
#include "app/ProjectInfo.h"
#include "app/ProjectLifecycle.h"
#include "checks/DesignChecks.h"
#include "editor/DesignPage.h"
#include "model/Helpers.h"
#include "model/Messages.h"
#include "model/FileIO.h"
#include "model/SharedState.h"
#include "output/OutputConfig.h"
#include "output/PageImage.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

// The single %1 placeholder is filled by UsageText with the rule list; the option lists here have
// to match what Parse is given in each command function.
const char* const Usage =
    "Usage:\n"
    "  pagewright-cli new --device monitor|outdoor --video NTSC|PAL --size 4|5|7\n"
    "                     --system AT|DT --language N FOLDER\n"
    "      Creates a project from the bundled base library, as New Project does.\n"
    "  pagewright-cli check FOLDER [--format text|json] [--rules RULE,...] [--budget BYTES]\n"
    "      Opens the project and runs the design checks (every rule unless --rules names\n"
    "      some); prints one line per finding, MENU:CODES: SEVERITY: MESSAGE [RULE], and a\n"
    "      summary, or JSON with --format json. --budget replaces the device's storage\n"
    "      budget. Exits 1 when an error is found; warnings alone exit 0.\n"
    "  pagewright-cli output FOLDER [--copy-to DEST] [--budget BYTES] [--ignore-checks]\n"
    "      Opens the project, runs the design checks and, when they find no error (or with\n"
    "      --ignore-checks), Output Config; prints the output folder.\n"
    "  pagewright-cli info FOLDER\n"
    "      Prints the project's settings, its menus with their icon counts and which\n"
    "      pages are editable.\n"
    "  pagewright-cli render FOLDER [--menu ID] [--out DIR] [--scale N] [--contact-sheet]\n"
    "      Draws the menu pages as the device shows them, one PNG per page named\n"
    "      <MenuID>_<MenuName>.png (only menu ID with --menu), into DIR (made when\n"
    "      missing; default: the current folder), N times the page size (0.1 to 8,\n"
    "      default 1); prints each file written. --contact-sheet writes ContactSheet.png\n"
    "      instead: the pages in a grid, each labelled with its menu ID and name.\n"
    "  pagewright-cli --help\n"
    "Design check rules:\n"
    "%1"
    "Exit codes: 0 success, 1 failure (reason on stderr), 2 usage error.\n";

// The usage text with every design check rule.
QString UsageText() {
  // Each rule id is padded to 20 columns so the summaries line up, e.g. "budget" is followed by 14
  // spaces; a longer id is not cut, so its summary just starts further right.
  QString rules;
  for (const TCheckRuleInfo& rule : DesignCheckRules())
    rules += QStringLiteral("  %1 %2\n").arg(rule.Id.leftJustified(20), rule.Summary);
  return QString::fromLatin1(Usage).arg(rules);
}

// Function-local statics are created on first use and shared by every command; FlushOutput
// inspects the status of this same stream.
QTextStream& Out() {
  static QTextStream out(stdout);
  return out;
}

QTextStream& Err() {
  static QTextStream err(stderr);
  return err;
}

// Thrown for a bad command line; RunOneCommand catches it, prints the text followed by the usage,
// and returns 2.
struct TUsageError {
  QString Text;
};

// The errors the running command has printed on stderr.
int PrintedErrors = 0;

// Every line written here is counted, so Failed can tell whether a reason is already on stderr.
void PrintError(const QString& text) {
  Err() << "pagewright-cli: " << text << Qt::endl;
  ++PrintedErrors;
}

// Exit code 1. The reason goes to stderr unless the command has printed an error already
// (the message that stopped it), so no failure ends without a word.
int Failed(const QString& reason) {
  // For example, if the lifecycle already reported a load error through ShowErrorBox,
  // PrintedErrors is 1 and this generic reason is not printed as well.
  if (PrintedErrors == 0) PrintError(reason);
  return 1;
}

// Tells on stderr; every question is answered No, since nobody is there to answer.
class TCliUserInterface : public IUserInterface {
 public:
  // The constructor installs this object as the program-wide interface and the destructor removes
  // it, so it must outlive every call routed through it; RunOneCommand keeps it on the stack for
  // the whole command.
  TCliUserInterface() { SetUserInterface(this); }
  ~TCliUserInterface() override { SetUserInterface(nullptr); }
  // Goes through PrintError so that an error the program would show in a dialog counts toward
  // PrintedErrors.
  void ShowErrorBox(const QString& text) override { PrintError(text); }
  // Every confirmation answers No, so a step that asks before going on does not proceed.
  bool AskConfirm(const QString&) override { return false; }
  // Information goes to stderr, which keeps stdout for the command's own results.
  void ShowInfo(const QString& text) override { Err() << text << Qt::endl; }
  // What the program shows in its status bar (a file read in another encoding, say).
  void ShowStatusWarning(const QString& text) override {
    if (!text.isEmpty()) Err() << "pagewright-cli: warning: " << text << Qt::endl;
  }
  // Each chooser returns an empty path, the same as a user cancelling the dialog.
  QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// Options of the form --name value, flags (--name alone), and the positional arguments.
struct TParsedArguments {
  // A std::map, so an option given twice keeps its last value.
  std::map<QString, QString> Options;
  QStringList Flags;
  QStringList Positional;
};

// Anything not starting with "--" is positional, wherever it appears. A name in flags takes no
// value. Any other name must be in allowed and takes the next argument as its value, even one
// starting with "--". For example ["--rules", "budget", "X"] gives rules=budget and the positional
// X.
TParsedArguments Parse(const QStringList& arguments, const QStringList& allowed, const QStringList& flags = {}) {
  TParsedArguments parsed;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!argument.startsWith(QLatin1String("--"))) {
      parsed.Positional << argument;
      continue;
    }
    const QString name = argument.mid(2);
    if (flags.contains(name)) {
      parsed.Flags << name;
      continue;
    }
    if (!allowed.contains(name)) throw TUsageError{QStringLiteral("unknown option %1").arg(argument)};
    // An empty next argument counts as a missing value, so "--out ''" is a usage error rather than
    // an empty path.
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
      throw TUsageError{QStringLiteral("%1 needs a value").arg(argument)};
    parsed.Options[name] = arguments[++i];
  }
  return parsed;
}

// Empty choices accept any value; otherwise the comparison is exact and case-sensitive, so "ntsc"
// is rejected for --video.
QString Required(const TParsedArguments& parsed, const QString& name, const QStringList& choices) {
  const auto it = parsed.Options.find(name);
  if (it == parsed.Options.end()) throw TUsageError{QStringLiteral("--%1 is required").arg(name)};
  if (!choices.isEmpty() && !choices.contains(it->second))
    throw TUsageError{QStringLiteral("--%1 must be one of %2").arg(name, choices.join(QLatin1Char('|')))};
  return it->second;
}

QString ProjectFolderArgument(const TParsedArguments& parsed) {
  // Zero or two folders are both usage errors, because every command except new works on exactly
  // one project.
  if (parsed.Positional.size() != 1) throw TUsageError{QStringLiteral("give exactly one project folder")};
  if (parsed.Positional.first().isEmpty()) throw TUsageError{QStringLiteral("the project folder is empty")};
  // A relative folder is resolved against the current directory.
  return WithTrailingSeparator(QFileInfo(parsed.Positional.first()).absoluteFilePath());
}

// Printable ASCII as it is, every other byte as \xHH.
QString EscapedBytes(QByteArrayView bytes) {
  // For example the bytes 'a', 0xC3, 0x28 give "a\xC3(", because 0x28 is the printable '('.
  QString text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      text += QLatin1Char(c);
    else
      text += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
  }
  return text;
}

// The project lifecycle without windows, for one command.
class TSession {
 public:
  // The initializer order follows the field order below: View comes first, then Lifecycle, which
  // takes View, then Receiver, which takes Lifecycle; reordering the fields would hand over
  // objects that are not yet constructed. FirstActivation runs once, before any command uses the
  // lifecycle.
  TSession() : Lifecycle(View), Receiver(Lifecycle) { Lifecycle.FirstActivation(); }

  // Opens a project folder; false when it could not be opened (reported on stderr).
  bool Open(const QString& folder) {
    // Success is judged by ProjectIsOpen rather than by RunGuarded's result, so an open that ends
    // quietly without a project also counts as a failure.
    RunGuarded([&] { Lifecycle.OpenProjectFolder(folder); });
    if (Lifecycle.ProjectIsOpen()) return true;
    Failed(QStringLiteral("the project in %1 could not be opened").arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  // The open project (after a successful Open).
  TProject& Project() const { return *Lifecycle.Project(); }

  THeadlessProjectView View;
  TProjectLifecycle Lifecycle;
  THeadlessMessageReceiver Receiver;
};

// Every option is checked before the TSession is built, so a usage error is reported without
// loading anything.
int NewCommand(const QStringList& arguments) {
  const TParsedArguments parsed =
      Parse(arguments, {"device", "video", "size", "system", "language"});
  const QString device = Required(parsed, "device", {"monitor", "outdoor"});
  const QString video = Required(parsed, "video", {"NTSC", "PAL"});
  // toInt cannot fail here because Required has already limited the text to "4", "5" or "7".
  const int size = Required(parsed, "size", {"4", "5", "7"}).toInt();
  const QString system = Required(parsed, "system", {"AT", "DT"});
  bool ok = false;
  const int language = Required(parsed, "language", {}).toInt(&ok);
  // "0", "-1" and "abc" are all rejected here; the upper limit can only be checked once the
  // session has loaded the language list.
  if (!ok || language < 1) throw TUsageError{QStringLiteral("--language must be a language number from 1")};
  // The screen size decides the device type, as in the Project Info dialog.
  if ((device == QLatin1String("outdoor")) != (size == 4))
    throw TUsageError{QStringLiteral("the outdoor station has the 4-inch screen; the monitor 5 or 7 inches")};
  const QString folder = ProjectFolderArgument(parsed);

  TSession session;
  // Language numbers start at 1, so with three languages listed, 3 passes and 4 fails.
  const size_t languages = session.Lifecycle.LanguageList().size();
  if (language > static_cast<int>(languages))
    return Failed(QStringLiteral("language %1 is not in LanguageConfig.xml (it lists %2)").arg(language).arg(languages));
  // NewProject asks for the Project Info values through the headless view; this queued answer
  // fills them in and returns true to accept. The lambda captures locals by reference, which is
  // valid because NewProject runs before NewCommand returns.
  session.View.ProjectInfoAnswers.push_back([&](TProjectInfoValues& values) {
    values.Folder = folder;
    values.VideoStandard = video;
    values.ScreenSize = size;
    values.SystemType = system;
    values.Language = language;
    return true;
  });
  // Fails both when RunGuarded caught an error and when the lifecycle finished without an open
  // project, for example after a step that was answered No.
  if (!RunGuarded([&] { session.Lifecycle.NewProject(); }) || !session.Lifecycle.ProjectIsOpen()) {
    // PrintError is called directly, not through Failed, so this line appears even after an
    // earlier error message.
    PrintError(QStringLiteral("no project was created in %1").arg(QDir::toNativeSeparators(folder)));
    return 1;
  }
  // On success stdout holds only the folder, one line that a script can read.
  Out() << QDir::toNativeSeparators(folder) << Qt::endl;
  return 0;
}

// The design check options of a command: --rules RULE,... and --budget BYTES.
TCheckOptions CheckOptionsArgument(const TParsedArguments& parsed) {
  TCheckOptions options;
  if (const auto rules = parsed.Options.find(QStringLiteral("rules")); rules != parsed.Options.end()) {
    // Each comma-separated id is trimmed, so "a,,b" or a trailing comma yields an empty id and a
    // usage error; ids given twice are kept as given.
    for (const QString& part : rules->second.split(QLatin1Char(','))) {
      const QString id = part.trimmed();
      if (id.isEmpty()) throw TUsageError{QStringLiteral("--rules has an empty rule name")};
      if (!IsDesignCheckRule(id)) throw TUsageError{QStringLiteral("--rules: there is no rule %1").arg(id)};
      options.Rules << id;
    }
  }
  if (const auto budget = parsed.Options.find(QStringLiteral("budget")); budget != parsed.Options.end()) {
    bool ok = false;
    const qint64 bytes = budget->second.toLongLong(&ok);
    // Besides passing IsDigits, the text must convert (ok is false beyond the qint64 range), and
    // bytes < 1 rejects 0.
    if (!IsDigits(budget->second) || !ok || bytes < 1)
      throw TUsageError{QStringLiteral("--budget must be a number of bytes from 1")};
    options.BudgetBytes = bytes;
  }
  return options;
}

// Runs the design checks on the open project; false when they could not be run (the reason
// is on stderr).
bool RunChecks(const TProject& project, const TCheckOptions& options, std::vector<TFinding>& findings) {
  // Exceptions from RunDesignChecks, such as an unknown rule or an unreadable file, are caught and
  // reported by RunGuarded; findings is assigned only when the run succeeds.
  return RunGuarded([&] { findings = RunDesignChecks(project, options); });
}

QString ErrorCountText(int errors) {
  // 0 gives "0 errors", 1 gives "1 error", 3 gives "3 errors".
  return errors == 1 ? QStringLiteral("1 error") : QStringLiteral("%1 errors").arg(errors);
}

int CheckCommand(const QStringList& arguments) {
  const TParsedArguments parsed = Parse(arguments, {"format", "rules", "budget"});
  const QString folder = ProjectFolderArgument(parsed);
  // --format is optional; Required checks the value only when it is given, and "text" or no
  // --format both produce text output.
  const bool json = parsed.Options.count(QStringLiteral("format")) &&
                    Required(parsed, "format", {"text", "json"}) == QLatin1String("json");
  // The options are checked before the project is opened, so a bad --rules or --budget costs no
  // loading.
  const TCheckOptions options = CheckOptionsArgument(parsed);
  TSession session;
  if (!session.Open(folder)) return 1;
  std::vector<TFinding> findings;
  // RunGuarded has normally printed the reason already, in which case Failed adds nothing.
  if (!RunChecks(session.Project(), options, findings)) return Failed(QStringLiteral("the design check could not be run"));
  if (json) {
    // With --format json there is no summary line, so stdout holds a single JSON document.
    Out() << FindingsJson(findings) << Qt::flush;
  } else {
    for (const TFinding& finding : findings) Out() << FindingLine(finding) << Qt::endl;
    // The menu count is the whole project's, even when --rules limits which rules ran.
    Out() << "Design check of " << session.Project().MenuList.size() << " menus: " << FindingCounts(findings) << Qt::endl;
  }
  const int errors = CountFindings(findings, TSeverity::Error);
  // Warnings and infos alone exit 0.
  if (errors == 0) return 0;
  // An error finding is always found here, because errors is above zero.
  const auto first = std::find_if(findings.begin(), findings.end(),
                                  [](const TFinding& finding) { return finding.Severity == TSeverity::Error; });
  // Status warnings go to Err() without passing through PrintError, so this summary is still
  // printed after them.
  return Failed(QStringLiteral("the design check found %1; the first: %2 [%3]")
                    .arg(ErrorCountText(errors), first->Message, first->Rule));
}

int OutputCommand(const QStringList& arguments) {
  // --rules is not accepted by output, so options can carry only a budget.
  const TParsedArguments parsed = Parse(arguments, {"copy-to", "budget"}, {"ignore-checks"});
  const QString folder = ProjectFolderArgument(parsed);
  // An iterator into parsed.Options; it stays valid because parsed lives until the OutputConfig
  // callback below has run.
  const auto copyTo = parsed.Options.find(QStringLiteral("copy-to"));
  const TCheckOptions options = CheckOptionsArgument(parsed);
  TSession session;
  if (!session.Open(folder)) return 1;
  // --ignore-checks skips the checks entirely, so --budget then has no effect.
  if (!parsed.Flags.contains(QStringLiteral("ignore-checks"))) {
    std::vector<TFinding> findings;
    if (!RunChecks(session.Project(), options, findings))
      return Failed(QStringLiteral("the design check could not be run"));
    if (const int errors = CountFindings(findings, TSeverity::Error)) {
      // Only errors are listed, and only on stderr, so stdout stays empty when output is refused.
      for (const TFinding& finding : findings)
        if (finding.Severity == TSeverity::Error) Err() << FindingLine(finding) << Qt::endl;
      return Failed(QStringLiteral("Output Config was not run: the design check found %1 (--ignore-checks runs "
                                   "it anyway)")
                        .arg(ErrorCountText(errors)));
    }
  }
  TOutputConfigResult result;
  const bool done = RunGuarded([&] {
    // The callback chooses the copy destination: an empty choice means no copy; otherwise true and
    // the absolute --copy-to path.
    result = OutputConfig(session.Project(), [&]() -> TOutputPathChoice {
      if (copyTo == parsed.Options.end()) return {};
      return {true, QFileInfo(copyTo->second).absoluteFilePath()};
    });
  });
  if (!done) return Failed(QStringLiteral("Output Config failed"));
  // The output folder comes first, then a "copied to" line only when a copy was made.
  Out() << QDir::toNativeSeparators(result.OutputFolder) << Qt::endl;
  if (!result.CopiedTo.isEmpty()) Out() << "copied to " << QDir::toNativeSeparators(result.CopiedTo) << Qt::endl;
  return 0;
}

int InfoCommand(const QStringList& arguments) {
  // Info accepts no options, so any "--name" is a usage error.
  const QString folder = ProjectFolderArgument(Parse(arguments, {}));
  TSession session;
  if (!session.Open(folder)) return 1;
  const TProject& project = session.Project();
  const TProjectSettings& settings = project.Settings;
  QString language;
  // If several entries match, the last one wins; if none matches, the name stays empty and only
  // the number is printed.
  for (const auto& entry : session.Lifecycle.LanguageList())
    if (entry->ID == settings.CurrentLanguage) language = entry->Name;
  Out() << "Project:         " << project.ProjectName << Qt::endl
        << "Folder:          " << QDir::toNativeSeparators(project.ProjectPath) << Qt::endl
        << "Device:          " << DeviceTypeText(settings.CurrentDeviceType) << Qt::endl
        << "System type:     " << settings.CurrentSystemType << Qt::endl
        << "Video standard:  " << settings.CurrentVideoStandard << Qt::endl
        << "Screen size:     " << settings.CurrentScreenSize << " inch" << Qt::endl
        << "Language:        " << settings.CurrentLanguage << " " << language << Qt::endl
        << "Main background: " << settings.CurrentMainBackgroundCode << Qt::endl
        << "Menus:" << Qt::endl;
  // A menu that has no design page is listed with 0 icons.
  const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
  for (const auto& menu : project.MenuList) {
    const TDesignPage* page = pages.value(menu->MenuID);
    const int icons = page ? static_cast<int>(page->ItemList().size()) : 0;
    // The "ID_Name" column is padded to 24 characters and the icon count is right-aligned in 3.
    Out() << QStringLiteral("  %1_%2").arg(menu->MenuID).arg(menu->MenuName).leftJustified(24)
          << QStringLiteral("%1 icons").arg(icons, 3) << (menu->Editable ? "  editable" : "  read-only")
          << (menu->IsIHInterface ? "  IH" : "") << Qt::endl;
  }
  return 0;
}

int RenderCommand(const QStringList& arguments) {
  const TParsedArguments parsed = Parse(arguments, {"menu", "out", "scale"}, {"contact-sheet"});
  const QString folder = ProjectFolderArgument(parsed);
  std::optional<int> onlyMenu;
  if (const auto menu = parsed.Options.find(QStringLiteral("menu")); menu != parsed.Options.end()) {
    bool ok = false;
    // Any integer is accepted here; whether that menu exists is checked only after the project is
    // open.
    onlyMenu = menu->second.toInt(&ok);
    if (!ok) throw TUsageError{QStringLiteral("--menu must be a MenuID, such as 1")};
  }
  double scale = 1.0;
  if (const auto given = parsed.Options.find(QStringLiteral("scale")); given != parsed.Options.end()) {
    bool ok = false;
    scale = given->second.toDouble(&ok);
    // The range test is written in negated form, so it also rejects NaN, which fails both
    // comparisons.
    if (!ok || !(scale >= SmallestPageImageScale && scale <= LargestPageImageScale))
      throw TUsageError{QStringLiteral("--scale must be a number from %1 to %2")
                            .arg(SmallestPageImageScale)
                            .arg(LargestPageImageScale)};
  }
  const auto out = parsed.Options.find(QStringLiteral("out"));
  // Without --out, pictures go to the current directory.
  const QString outFolder =
      WithTrailingSeparator(QFileInfo(out == parsed.Options.end() ? QDir::currentPath() : out->second).absoluteFilePath());
  const bool contactSheet = parsed.Flags.contains(QStringLiteral("contact-sheet"));

  TSession session;
  if (!session.Open(folder)) return 1;
  QStringList written;
  const TProject& project = session.Project();
  // All the work runs inside RunGuarded, so the TError below is reported and leaves done false.
  const bool done = RunGuarded([&] {
    const QHash<int, TDesignPage*> pages = project.DesignPagesByMenuID();
    std::vector<std::pair<const TMyMenuItem*, const TDesignPage*>> chosen;
    for (const auto& menu : project.MenuList)
      if (!onlyMenu || menu->MenuID == *onlyMenu)
        if (const TDesignPage* page = pages.value(menu->MenuID)) chosen.emplace_back(menu.get(), page);
    if (chosen.empty()) {
      QStringList ids;
      for (const auto& menu : project.MenuList) ids << QString::number(menu->MenuID);
      // For example --menu 9 in a project with menus 1 and 2 gives "The project has no menu 9; its
      // menus are 1, 2."; -1 appears only when no --menu was given and no menu has a page.
      throw TError(QStringLiteral("The project has no menu %1; its menus are %2.")
                       .arg(onlyMenu.value_or(-1))
                       .arg(ids.join(QStringLiteral(", "))));
    }
    // The output folder is created only once there is at least one page to draw.
    CreateFolders(outFolder);
    // Every file is added to one TFileSetWriter that is committed once, after all pictures are
    // rendered, so a rendering error is thrown before Commit is reached.
    TFileSetWriter files;
    std::vector<TContactSheetPage> sheet;
    for (const auto& [menu, page] : chosen) {
      const QImage picture = ScalePageImage(RenderPageImage(*page, ProjectPageSize(project)), scale);
      const QString name = PageImageFileName(*menu);
      if (contactSheet) {
        // For a contact sheet, each page is labelled with its file name minus the extension, and
        // no separate PNG is written for it.
        sheet.push_back({QFileInfo(name).completeBaseName(), picture});
        continue;
      }
      files.Add(outFolder + name, EncodePng(picture));
      written << outFolder + name;
    }
    if (contactSheet) {
      files.Add(outFolder + ContactSheetFileName, EncodePng(RenderContactSheet(sheet)));
      written << outFolder + ContactSheetFileName;
    }
    files.Commit();
  });
  if (!done) return Failed(QStringLiteral("no picture was written"));
  // The written paths are printed only after the whole set was committed.
  for (const QString& file : written) Out() << QDir::toNativeSeparators(file) << Qt::endl;
  return 0;
}

// Shared by FlushOutput and CloseStandardOutput, so both failures read the same way.
const char* const StdoutFailure = "the output could not be written to stdout: ";

// The exit code once everything printed has left the stream: a command whose output could not
// be written (a full disk, a closed stdout) has failed, whatever else it did.
int FlushOutput(int exitCode) {
  // Flushing first makes a failed write show up in the stream's status below.
  Out().flush();
  const auto* file = qobject_cast<const QFileDevice*>(Out().device());
  QString reason;
  // If the stream failed, the file device's own error text is preferred; otherwise stdout's C
  // buffer is flushed, since a failure there does not show in the QTextStream status.
  if (Out().status() != QTextStream::Ok)
    reason = file && file->error() != QFileDevice::NoError ? file->errorString() : QStringLiteral("write error");
  else if (std::fflush(stdout) != 0)
    reason = SystemErrorText(errno);
  if (reason.isEmpty()) return exitCode;
  Out().resetStatus();
  PrintError(QLatin1String(StdoutFailure) + reason);
  // A non-zero code is kept as it is, so a usage error stays 2, while a success becomes 1.
  return exitCode == 0 ? 1 : exitCode;
}

int RunOneCommand(const QStringList& arguments) {
  // With no arguments at all, the usage goes to stderr and the exit code is 2.
  if (arguments.isEmpty()) {
    Err() << UsageText() << Qt::flush;
    return 2;
  }
  const QString command = arguments.first();
  // --help anywhere, also after a command, asks for the usage.
  if (command == QLatin1String("help") || arguments.contains(QLatin1String("--help")) ||
      arguments.contains(QLatin1String("-h"))) {
    // Help goes to stdout with exit code 0, even when it comes after a command, as in "check
    // --help".
    Out() << UsageText() << Qt::flush;
    return 0;
  }
  // The interface is installed for the dispatch and every command; it is removed when this
  // function returns, before RunCommandLine calls FlushOutput.
  TCliUserInterface ui;
  // Reset for each command, so Failed judges only what this command printed.
  PrintedErrors = 0;
  const QStringList rest = arguments.mid(1);
  try {
    if (command == QLatin1String("new")) return NewCommand(rest);
    if (command == QLatin1String("check")) return CheckCommand(rest);
    if (command == QLatin1String("output")) return OutputCommand(rest);
    if (command == QLatin1String("info")) return InfoCommand(rest);
    if (command == QLatin1String("render")) return RenderCommand(rest);
    throw TUsageError{QStringLiteral("unknown command %1").arg(command)};
  } catch (const TUsageError& error) {
    Err() << "pagewright-cli: " << error.Text << "\n\n" << UsageText() << Qt::flush;
    return 2;
  } catch (const TAbort&) {  // reported when it was raised
    // A TAbort was reported where it was raised, so Failed normally adds nothing.
    return Failed(QStringLiteral("the command was abandoned"));
  } catch (const std::exception& error) {
    // A failure outside the guarded steps, such as a LanguageConfig.xml that cannot be read.
    PrintError(QString::fromUtf8(error.what()));
    return 1;
  }
}

}  // namespace

// The flush check runs after every command, including ones that ended in a caught exception, and
// can turn a success into exit code 1.
int RunCommandLine(const QStringList& arguments) { return FlushOutput(RunOneCommand(arguments)); }

// Closes the real file descriptor, so nothing may be written to stdout afterwards; an already
// closed descriptor (EBADF) counts as success.
int CloseStandardOutput(int exitCode) {
  // Flushed already; closing is where a file system that writes late (NFS) reports a failure.
  // A stdout that was never open has nothing to lose.
  if (::close(STDOUT_FILENO) == 0 || errno == EBADF) return exitCode;
  const QString reason = SystemErrorText(errno);
  // Written with Err() directly, bypassing PrintError and its counter.
  Err() << "pagewright-cli: " << StdoutFailure << reason << Qt::endl;
  return exitCode == 0 ? 1 : exitCode;
}

// Each argument is decoded on its own, and the number in the message is 1-based from the first
// argument given.
int RunCommandLineFromBytes(const QList<QByteArray>& arguments) {
  QStringList texts;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // Stateless: a sequence cut short at the end is an error, not kept for more input.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(arguments[i]);
    if (decode.hasError()) {
      // Decoded with replacement characters it would name another file or folder.
      Err() << "pagewright-cli: argument " << i + 1 << " (\"" << EscapedBytes(arguments[i])
            << "\") is not valid UTF-8 text; give file and folder names in UTF-8" << Qt::endl;
      return 2;
    }
    texts << text;
  }
  return RunCommandLine(texts);
}
