#pragma once
#include "wizard/pages/DirectoryPage.h"

// Page 1: the directory that holds the pictures (SourcePath).
class frmSelDir : public DirectoryPage {
    Q_OBJECT
public:
    explicit frmSelDir(QWidget* parent = nullptr);
};
