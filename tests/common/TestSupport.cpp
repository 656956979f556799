#include "TestSupport.h"

#include "ih/IHData.h"
#include "model/Helpers.h"
#include "model/SharedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

TScriptedUserInterface::TScriptedUserInterface() { SetUserInterface(this); }
TScriptedUserInterface::~TScriptedUserInterface() { SetUserInterface(nullptr); }

bool TScriptedUserInterface::AskConfirm(const QString& text) {
  Questions << text;
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return false;
  }
  const bool answer = Answers.front();
  Answers.pop_front();
  return answer;
}

QString TScriptedUserInterface::ChooseOpenFile(const QString&, const QString&, const QString&) {
  if (Files.empty()) return {};
  QString file = Files.front();
  Files.pop_front();
  return file;
}

QString TScriptedUserInterface::ChooseFolder(const QString&, const QString&) {
  if (Folders.empty()) return {};
  QString folder = Folders.front();
  Folders.pop_front();
  return folder;
}

QString WriteTextFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
  return path;
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString WriteBitmap(const QString& path, int width, int height, unsigned rgb) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(QColor::fromRgb(rgb));
  EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
  return path;
}

QString BundledAppFolder() { return QStringLiteral(PW_BIN_DIR "/"); }

void ResetToBundledLibrary() {
  ResetSharedState();
  ClearIHInterface();
  CurrentIHHeadData = ":";
  InitAppPaths(BundledAppFolder());
}

void ProcessPostedMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}
