#pragma once
#include "wizard/pages/DirectoryPage.h"

// Page 4: the directory that receives the album (StorePath).
class frmStoreDir : public DirectoryPage {
    Q_OBJECT
public:
    explicit frmStoreDir(QWidget* parent = nullptr);
};
