#include "wizard/shell/WizardPages.h"

#include "wizard/generator/frmGenerate.h"
#include "wizard/pages/frmAdvanced.h"
#include "wizard/pages/frmInfo.h"
#include "wizard/pages/frmSelDir.h"
#include "wizard/pages/frmStoreDir.h"
#include "wizard/shell/frmResult.h"
#include "wizard/shell/frmWelcome.h"

namespace {
PageTable pagesInUse{};
}

const PageTable WizardPages = {MakePage<frmWelcome>,  MakePage<frmSelDir>,   MakePage<frmInfo>,
                               MakePage<frmAdvanced>, MakePage<frmStoreDir>, MakePage<frmGenerate>,
                               MakePage<frmResult>};

const PageTable& Pages() { return pagesInUse; }
void SetPageTable(const PageTable& table) { pagesInUse = table; }
