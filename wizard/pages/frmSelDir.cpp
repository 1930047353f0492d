#include "wizard/pages/frmSelDir.h"

#include "wizard/shell/FolderDialog.h"

namespace {
const DirectoryPageKind ImageDirectory{
    &JobSettings::SourcePath,
    "Image directory",
    "With this wizard you are able to create thumbnail pages from your images in a flash. ",
    "Select the directory with your images:",
    "Select image directory",
    BIF_RETURNONLYFSDIRS,
};
}

frmSelDir::frmSelDir(QWidget* parent) : DirectoryPage(parent, ImageDirectory) {}
