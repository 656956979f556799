/*
 * Small path, name, text and encoding helpers shared by the model. Icon lookups list the Icon
 * folder through ListFolderFiles, whose sorted order decides which bitmap wins when several share
 * a code, and parse each name with TIconFileName, so pressed images and stray files are skipped.
 * The file-name checks build one problem text that the boolean test and the throwing check both
 * reuse. Device text goes to and from GBK through iconv via ConvertEncoding.
 */
#include "model/Helpers.h"

#include "model/FileIO.h"
#include "model/IconFileName.h"
#include "model/Messages.h"
#include "model/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <iconv.h>

QString GetBaseFolder(TProjectSettings& settings) {
  // Any device type other than DeviceOutdoorStation takes "ID/"; the settings are written to, so
  // the defaulted "PAL" stays for later callers.
  const QString sub = settings.CurrentDeviceType == DeviceOutdoorStation ? QStringLiteral("OD/")
                                                                         : QStringLiteral("ID/");
  if (settings.CurrentVideoStandard.isEmpty()) settings.CurrentVideoStandard = QStringLiteral("PAL");
  return AppPath + QStringLiteral("Base/") + sub + settings.CurrentVideoStandard + QLatin1Char('/');
}

namespace {

// The code of a normal icon bitmap's name; -1 for any other name (a pressed image or a stray
// file), so a stray file never breaks a lookup.
int IconFileCode(const QString& name) {
  const std::optional<TIconFileName> parsed = TIconFileName::Parse(name);
  return parsed && !parsed->Pressed ? parsed->Code : -1;
}

// A folder that cannot be listed is an error: read as empty it would drop every bitmap.
QStringList IconFolderNames(const QString& iconFolder) { return ListFolderFiles(iconFolder); }

}  // namespace

QString FindIconFileName(const QString& iconFolder, int code) {
  // The first match in the sorted listing wins; a negative code never matches, since IconFileCode
  // gives -1 for every unusable name.
  for (const QString& name : IconFolderNames(iconFolder))
    if (code >= 0 && IconFileCode(name) == code) return name;
  return {};
}

QHash<int, QString> IconFileNamesByCode(const QString& iconFolder) {
  QHash<int, QString> names;
  for (const QString& name : IconFolderNames(iconFolder)) {
    const int code = IconFileCode(name);
    // The contains check keeps the earliest name: with "013-A.bmp" and "013-B.bmp", code 13 maps
    // to "013-A.bmp", as FindIconFileName answers.
    if (code >= 0 && !names.contains(code)) names.insert(code, name);
  }
  return names;
}

namespace {
constexpr QLatin1String DescriptionLineBreak("@@@");
}  // namespace

QString DescriptionForDisplay(const QString& text) {
  // Each "@@@" becomes one blank: "Hall@@@Light" shows as "Hall Light"; the caller's text is left
  // unchanged.
  return QString(text).replace(DescriptionLineBreak, QStringLiteral(" "));
}

QString DescriptionWithLineBreaks(const QString& text) {
  return QString(text).replace(DescriptionLineBreak, QStringLiteral("\n"));
}

bool IsDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool SameSize(int width1, int width2, int height1, int height2) {
  return width1 == width2 && height1 == height2;
}

QString ZeroPad(int value, int width) {
  QString text = QString::number(value);
  while (text.size() < width) text.prepend(QLatin1Char('0'));
  return text;
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

bool SamePath(const QString& a, const QString& b) {
  if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
    return true;
  // canonicalFilePath is empty for a path that does not exist, so missing paths match only through
  // the textual comparison above.
  const QString canonicalA = QFileInfo(a).canonicalFilePath();
  return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

QString WithTrailingSeparator(const QString& folder) {
  if (folder.isEmpty()) return folder;
  QString result = QDir::fromNativeSeparators(folder);
  while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
  return result == QLatin1String("/") ? result : result + QLatin1Char('/');
}

QString LastFolderName(const QString& folder) {
  QString path = QDir::fromNativeSeparators(folder);
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  // With no slash left, lastIndexOf gives -1, so "Lobby" returns itself and "/" returns empty.
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileNamePartProblem(const QString& text, TEmptyPart empty) {
  for (const QChar c : text)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return QStringLiteral("contains a path separator");
  if (text.contains(QLatin1String(".."))) return QStringLiteral("contains \"..\"");
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return QStringLiteral("contains a control character");
  if (text == QLatin1String(".")) return QStringLiteral("is \".\"");
  if (text.isEmpty() && empty == TEmptyPart::Refused) return QStringLiteral("is empty");
  return {};
}

bool IsPlainFileNamePart(const QString& text, TEmptyPart empty) {
  return FileNamePartProblem(text, empty).isEmpty();
}

void RequirePlainFileNamePart(const QString& text, const QString& fileName, const QString& what,
                              TEmptyPart empty) {
  const QString problem = FileNamePartProblem(text, empty);
  if (!problem.isEmpty())
    throw TError(QStringLiteral("%1: the %2 \"%3\" cannot be used as part of a file name: it %4.")
                     .arg(Native(fileName), what, text, problem));
}

TConversion ConvertEncoding(const char* to, const char* from, const QByteArray& input, QByteArray& output) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return TConversion::UnknownEncoding;
  // Four output bytes per input byte plus four, filled by a single iconv call; outLeft then tells
  // how much went unused.
  output = QByteArray(input.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(input.constData());
  size_t inLeft = static_cast<size_t>(input.size());
  char* out = output.data();
  size_t outLeft = static_cast<size_t>(output.size());
  const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  // Any iconv failure clears output and is reported as InvalidText.
  if (rc == static_cast<size_t>(-1)) {
    output.clear();
    return TConversion::InvalidText;
  }
  output.truncate(output.size() - static_cast<qsizetype>(outLeft));
  return TConversion::Done;
}

QByteArray ToAnsi(const QString& text) {
  QByteArray bytes;
  if (ConvertEncoding("GBK", "UTF-8", text.toUtf8(), bytes) != TConversion::Done)
    throw TError(QStringLiteral("The text \"%1\" cannot be written in the device's character set "
                                "(code page 936).").arg(text));
  return bytes;
}

QString FromAnsi(const QByteArray& bytes) {
  QByteArray utf8;
  // Bytes that are not valid GBK still show, read one byte per character as Latin-1.
  return ConvertEncoding("UTF-8", "GBK", bytes, utf8) == TConversion::Done ? QString::fromUtf8(utf8)
                                                                           : QString::fromLatin1(bytes);
}
