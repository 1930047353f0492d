#include "wizard/shell/PageTable.h"

namespace {
PageTable pagesInUse{};
}

const PageTable& Pages() { return pagesInUse; }
void SetPageTable(const PageTable& table) { pagesInUse = table; }
