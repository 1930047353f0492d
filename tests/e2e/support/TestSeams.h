#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "wizard/shell/FolderDialog.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/ProgramEnd.h"
#include "wizard/shell/modExecute.h"

// Every seam of the wizard answered and watched by the test: installed while the object
// lives, the real ones back afterwards.
class TestSeams final : public MessageBoxes, public FolderDialog, public ShellOpener, public ProgramEnder {
public:
    struct Message {
        std::string text, title;
        MsgIcon icon;
        MsgButtons buttons;
    };

    TestSeams();
    ~TestSeams() override;

    MsgResult Show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons) override;
    std::string BrowseForDirectory(const std::string& title, unsigned flags) override;
    void Open(const std::string& target, const std::string& workingDirectory) override;
    void End() override;

    // The answer to the question about pictures already in the target.
    MsgResult answerToQuestion = MsgResult::Yes;
    // What the folder dialog returns, one entry a call.
    std::deque<std::string> folders;

    std::vector<Message> messages;
    std::vector<std::string> opened;
    // The page index at each end of the program.
    std::vector<int> endedOnPage;
};
