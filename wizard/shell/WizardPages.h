#pragma once
#include "wizard/shell/PageTable.h"

// The wizard's own pages, in the order of the sequence.
extern const PageTable WizardPages;
