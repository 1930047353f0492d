#include "TestSeams.h"

#include "wizard/shell/Navigation.h"

TestSeams::TestSeams() {
    SetMessages(this);
    SetFolders(this);
    SetShell(this);
    SetEnding(this);
}

TestSeams::~TestSeams() {
    SetMessages(nullptr);
    SetFolders(nullptr);
    SetShell(nullptr);
    SetEnding(nullptr);
}

MsgResult TestSeams::Show(const std::string& text, const std::string& title, MsgIcon icon,
                          MsgButtons buttons) {
    messages.push_back({text, title, icon, buttons});
    if (buttons == MsgButtons::OK) return MsgResult::OK;
    return text == "Are you sure?" ? MsgResult::Yes : answerToQuestion;
}

std::string TestSeams::BrowseForDirectory(const std::string&, unsigned) {
    if (folders.empty()) return {};
    std::string folder = folders.front();
    folders.pop_front();
    return folder;
}

void TestSeams::Open(const std::string& target, const std::string&) { opened.push_back(target); }

void TestSeams::End() { endedOnPage.push_back(CurrentPageIndex); }
