#pragma once
// The design page files: one XML file per page that holds icons, in the project's Menu
// folder, named MenuID + "_" + MenuName + ".xml". A file holds the page's OSD layers
// (OSD elements) and then its placed icons (Icon elements) in page order.
#include <QByteArray>
#include <QString>

class TDesignPage;
class TMyMenuItem;
class TProject;

// folder + "Menu/" + MenuID + "_" + MenuName + ".xml" ("5_.xml" for an empty MenuName).
// Throws TError when MenuName could not be part of a file name.
QString PageFileName(const QString& folder, const TMyMenuItem& menu);
// The content of a page's file: its layers, then its icons, each with its own tab number.
QByteArray PageFileBytes(const TDesignPage& page);

// Saves every page of a project into folder + "Menu/" as one set: all new files are
// written completely before any old one is replaced, and the files of the project's menus
// whose pages now hold no icons are removed only after all new ones are in place. Any other
// file in Menu/ stays as it is (the design check page-file-orphan reports the *.xml among
// them). A failure throws TError naming the file; until the replacing begins the previous
// page files stay exactly as they were.
void WritePageFiles(const TProject& project, const QString& folder);
// Loads every page of a project from its file in folder + "Menu/" (MenuList order); a
// page of a user menu then gets its movable icons. Icon and layer positions and sizes
// outside SmallestPageCoordinate..LargestPageCoordinate are refused.
void LoadPageFiles(TProject& project, const QString& folder);

// Gives the page its layers: a copy of every configured layer, overridden by the OSD
// elements of the file (when fileName is not empty), then a rectangle for every layer
// with an OSDID above 0.
void LoadOSDLayer(TDesignPage* page, const QString& fileName);
