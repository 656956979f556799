/*
 * Owns a project's design pages and undo stack and keeps its modified state. Adopt connects each
 * page; before RecordHistory, a page change marks the project modified directly. After
 * RecordHistory, every page has a TPageHistory and the stack's clean state drives ShowModified.
 * SetModified moves the stack's clean index to match, and ShowModified emits only when the state
 * flips.
 */
#include "editor/Project.h"

#include "editor/PageHistory.h"

#include <memory>

TProject::TProject() = default;

TProject::~TProject() {
  // Disconnected before clear, so clearing the stack sends no cleanChanged or indexChanged to a
  // project being destroyed.
  disconnect(&FUndoStack, nullptr, this, nullptr);  // a closing project tells nothing more
  FUndoStack.clear();                               // the steps refer to pages
  // The pages' views and grids refer to library entries and layers: pages go first.
  for (auto page = FDesignPages.rbegin(); page != FDesignPages.rend(); ++page) (*page)->Clear();
  CurrentPage = nullptr;
  while (!FDesignPages.empty()) FDesignPages.pop_back();
}

TDesignPage* TProject::Adopt(std::unique_ptr<TDesignPage> page) {
  connect(page.get(), &TDesignPage::contentChanged, this, [this] {
    // With history on, the step's index change reports contentChanged instead.
    if (!FRecordsHistory) MarkChanged();  // else the page's history makes a step of it
  });
  // The history is a QObject child of the page and is destroyed with it.
  if (FRecordsHistory) new TPageHistory(page.get(), &FUndoStack);
  // The caller's list takes ownership of the page.
  return page.release();
}

TDesignPage* TProject::AddDesignPage(int menuId) {
  FDesignPages.emplace_back(Adopt(std::make_unique<TDesignPage>(*this, menuId)));
  return FDesignPages.back().get();
}

TDesignPage* TProject::ReplaceDesignPage(size_t index, int menuId) {
  // Cleared before reset frees the page, so CurrentPage never points at it.
  if (CurrentPage == FDesignPages.at(index).get()) CurrentPage = nullptr;
  FDesignPages.at(index).reset(Adopt(std::make_unique<TDesignPage>(*this, menuId)));
  return FDesignPages[index].get();
}

void TProject::RecordHistory() {
  // A second call does nothing, so no page gets two histories and no connection is made twice.
  if (FRecordsHistory) return;
  FRecordsHistory = true;
  for (const auto& page : FDesignPages) new TPageHistory(page.get(), &FUndoStack);
  connect(&FUndoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { ShowModified(!clean); });
  // Each undo, redo or push that moves the index counts as a content change.
  connect(&FUndoStack, &QUndoStack::indexChanged, this, [this] { emit contentChanged(); });
}

void TProject::PushSavedStep(std::unique_ptr<QUndoCommand> step) {
  const bool saved = FUndoStack.isClean();
  FUndoStack.push(step.release());
  // A project clean before the push stays clean after it.
  if (saved) FUndoStack.setClean();
}

void TProject::MarkChanged() {
  SetModified(true);
  emit contentChanged();
}

void TProject::SetModified(bool modified) {
  // The clean index moves only when it disagrees with the request: modified on a clean stack
  // leaves no clean step, and unmodified on a dirty stack makes the present step clean.
  if (FRecordsHistory && FUndoStack.isClean() == modified) {
    if (modified)
      FUndoStack.resetClean();
    else
      FUndoStack.setClean();
  }
  ShowModified(modified);
}

void TProject::ShowModified(bool modified) {
  if (FModified == modified) return;
  FModified = modified;
  emit modifiedChanged(modified);
}

TMyMenuItem* TProject::FindMenuByID(int menuId) const {
  for (const auto& menu : MenuList)
    if (menu->MenuID == menuId) return menu.get();
  return nullptr;
}

TUserMenuItem* TProject::FindUserMenu(int menuId) const {
  for (const auto& menu : UserMenuList)
    if (menu->MenuID == menuId) return menu.get();
  return nullptr;
}

QHash<int, TUserMenuItem*> TProject::UserMenusByMenuID() const {
  QHash<int, TUserMenuItem*> menus;
  for (const auto& menu : UserMenuList)
    if (!menus.contains(menu->MenuID)) menus.insert(menu->MenuID, menu.get());
  return menus;
}

TDesignPage* TProject::FindDesignPage(int menuId) const {
  // The page named "Design_Page_" + MenuID: its MenuID identifies it as well.
  for (const auto& page : FDesignPages)
    if (page->MenuID == menuId) return page.get();
  return nullptr;
}

QHash<int, TDesignPage*> TProject::DesignPagesByMenuID() const {
  QHash<int, TDesignPage*> pages;
  pages.reserve(static_cast<qsizetype>(FDesignPages.size()));
  for (const auto& page : FDesignPages)
    if (!pages.contains(page->MenuID)) pages.insert(page->MenuID, page.get());
  return pages;
}
