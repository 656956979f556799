#pragma once
// The placed icons a design-check finding is about, found on its page: what the Problems
// panel selects when the user asks to see a finding.
#include "checks/DesignChecks.h"

#include <vector>

class TDesignPage;
class TPageItem;

// Every icon of the page whose code the finding names, in page order. A code placed more
// than once counts only where the finding points (the icon holding its position), unless
// none of them holds it. Empty for a finding without codes.
std::vector<TPageItem*> ItemsOfFinding(const TDesignPage& page, const TFinding& finding);
