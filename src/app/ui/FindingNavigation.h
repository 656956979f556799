#pragma once
// Showing a design-check finding where it is: its page, its icons.
#include "checks/DesignChecks.h"

class QTabWidget;
class TPageView;

// Makes the frame's tab the pager's current one, selects the icons the finding names (none
// for a finding about the page as a whole) and scrolls them, or the finding's position, into
// view.
void ShowFindingOnPage(QTabWidget& pager, TPageView& frame, const TFinding& finding);
