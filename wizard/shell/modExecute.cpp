#include "wizard/shell/modExecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "platform/ProgramPlaces.h"
#include "wizard/shell/LocalText.h"
#include "wizard/shell/SeamSlot.h"

namespace {

class DesktopOpener final : public ShellOpener {
public:
    void Open(const std::string& target, const std::string& workingDirectory) override {
        const QUrl url = DocumentUrl(target);
        // The opened program inherits the working directory; ours is put back afterwards.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(FromLocal(workingDirectory));
        QDesktopServices::openUrl(url);
        QDir::setCurrent(previous);
    }
};

DesktopOpener realOpener;
SeamSlot<ShellOpener> openerInUse(realOpener);

}  // namespace

ShellOpener& Shell() { return openerInUse.Get(); }
void SetShell(ShellOpener* opener) { openerInUse.Set(opener); }

QUrl DocumentUrl(const std::string& target) {
    const QString text = FromLocal(target);
    // A scheme of one letter would be a drive, not a URL; paths here begin with "/".
    const QUrl asUrl(text, QUrl::StrictMode);
    if (!text.startsWith(u'/') && asUrl.isValid() && asUrl.scheme().size() > 1) return asUrl;
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

void OpenDocument(const std::string& target) {
    Shell().Open(target, platform::ExecutableDirectory().string());
}

void OpenHomePage() { Shell().Open(HomePageUrl, "/"); }
