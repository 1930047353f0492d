#pragma once
// Test stand-ins for the wizard's seams: message boxes answered from the test, a folder
// dialog that returns what the test chose, and a shell and a program end that only record.
// Header-only, so that the page tests of another folder use the same ones.
#include <string>
#include <vector>

#include "wizard/shell/FolderDialog.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/ProgramEnd.h"
#include "wizard/shell/modExecute.h"

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;
};

class AnsweringMessages final : public MessageBoxes {
public:
    MsgResult Show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons) override {
        shown.push_back({text, title, icon, buttons});
        return buttons == MsgButtons::OK ? MsgResult::OK : answer;
    }
    MsgResult answer = MsgResult::No;  // for the Yes/No boxes
    std::vector<ShownMessage> shown;
};

class AnsweringFolders final : public FolderDialog {
public:
    std::string BrowseForDirectory(const std::string& title, unsigned flags) override {
        asked.push_back({title, flags});
        return answer;
    }
    struct Request {
        std::string title;
        unsigned flags;
    };
    std::string answer;  // "" is a cancel
    std::vector<Request> asked;
};

class RecordingShell final : public ShellOpener {
public:
    void Open(const std::string& target, const std::string& workingDirectory) override {
        opened.push_back({target, workingDirectory});
    }
    struct Opened {
        std::string target;
        std::string workingDirectory;
    };
    std::vector<Opened> opened;
};

class RecordingEnd final : public ProgramEnder {
public:
    void End() override { ++ends; }
    int ends = 0;
};

// Puts all four in place for as long as it lives.
struct FakeSeams {
    FakeSeams() {
        SetMessages(&messages);
        SetFolders(&folders);
        SetShell(&shell);
        SetEnding(&end);
    }
    ~FakeSeams() {
        SetMessages(nullptr);
        SetFolders(nullptr);
        SetShell(nullptr);
        SetEnding(nullptr);
    }
    FakeSeams(const FakeSeams&) = delete;
    FakeSeams& operator=(const FakeSeams&) = delete;

    AnsweringMessages messages;
    AnsweringFolders folders;
    RecordingShell shell;
    RecordingEnd end;
};
