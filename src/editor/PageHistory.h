#pragma once
// Undo and redo of a design page's editing. Every page operation already ends in one
// contentChanged; the page's history compares the page with the state it recorded last and
// pushes the difference as one step on the project's undo stack. Undo and redo put a
// recorded state back, so no operation needs an inverse of its own and every rule stays in
// TDesignPage.
//
// A state holds what the page file keeps of each placed icon, in page order. Icons are
// named by a number of the history, not by their address: an icon deleted and brought back
// is a new object with the old number, and later steps still find it.
#include "editor/DesignPage.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <memory>
#include <vector>

class QUndoStack;

struct TPageIconState {
  int Id = 0;
  TRIconItem* RIcon = nullptr;
  int LayerID = -1;
  int Left = 0;
  int Top = 0;
  int TabIndex = -1;
  bool CanEdit = false;
  bool operator==(const TPageIconState&) const = default;
};
using TPageState = std::vector<TPageIconState>;
using TSharedPageState = std::shared_ptr<const TPageState>;

// What a step did, for its text and for merging.
enum class TPageStepKind { Edit, KeyMove };

class TPageHistory : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of the page and records onto the stack (not owned) from now on.
  TPageHistory(TDesignPage* page, QUndoStack* stack);
  // The history of a page, or nullptr when its changes are not recorded.
  static TPageHistory* Of(const TDesignPage* page);

  TDesignPage* Page() const { return FPage; }
  // Page operations between the start and the end of a group are one step (a drag's moves
  // and its snap on release); kind and text name the step, an empty text is made from what
  // changed. Groups nest; the outermost one decides.
  void BeginGroup(TPageStepKind kind = TPageStepKind::Edit, const QString& text = QString());
  void EndGroup();
  class TGroup {
   public:
    explicit TGroup(TDesignPage* page, TPageStepKind kind = TPageStepKind::Edit, const QString& text = QString())
        : FHistory(page ? Of(page) : nullptr) {
      if (FHistory) FHistory->BeginGroup(kind, text);
    }
    ~TGroup() {
      if (FHistory) FHistory->EndGroup();
    }
    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;

   private:
    QPointer<TPageHistory> FHistory;
  };

  // The page as it is now.
  TPageState Capture();
  // Puts the page into a recorded state and selects the icons in `select` (numbers).
  void Restore(const TPageState& state, const std::vector<int>& select);
  // Pushes a step when the page differs from the state recorded last.
  void Record();

 private:
  int IdOf(const TPageItem* item);
  void Forget(const TPageItem* item);

  TDesignPage* FPage;
  QPointer<QUndoStack> FStack;
  TSharedPageState FRecorded;
  QHash<const TPageItem*, int> FIds;
  QHash<int, TPageItem*> FItems;
  int FNextId = 1;
  int FGroupDepth = 0;
  TPageStepKind FGroupKind = TPageStepKind::Edit;
  QString FGroupText;
  bool FRestoring = false;
};

// One step of a page: the page before and after it.
class TPageStep : public QUndoCommand {
 public:
  static constexpr int KeyMoveId = 0x5057'4b4d;

  TPageStep(TPageHistory* history, TSharedPageState before, TSharedPageState after, TPageStepKind kind,
            const QString& text);
  void undo() override;
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

  // The text of a step from what changed ("Move 3 Icons", "Delete 1 Icon", ...).
  static QString DescribeChange(const TPageState& before, const TPageState& after);
  // The numbers of the icons a step changed, added or moved.
  static std::vector<int> ChangedIds(const TPageState& before, const TPageState& after);

 private:
  QPointer<TPageHistory> FHistory;
  TSharedPageState FBefore;
  TSharedPageState FAfter;
  TPageStepKind FKind;
  bool FDone = true;  // pushed after the page made the change itself
};
