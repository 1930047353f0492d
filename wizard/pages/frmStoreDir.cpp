#include "wizard/pages/frmStoreDir.h"

#include "wizard/shell/FolderDialog.h"

namespace {
const DirectoryPageKind ThumbnailDirectory{
    &JobSettings::StorePath,
    "Thumbnail directory",
    "The wizard has gathered enough information to create the thumbnail page.",
    "Select the directory the store the thumbnail page:",
    "Select thumbnail directory",
    BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE,
};
}

frmStoreDir::frmStoreDir(QWidget* parent) : DirectoryPage(parent, ThumbnailDirectory) {}
