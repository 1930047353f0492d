#pragma once
#include <string>

// Modal message boxes, behind a seam so that tests can answer them.
enum class MsgIcon { Exclamation, Question, Information };
enum class MsgButtons { OK, YesNo };
enum class MsgResult { OK, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult Show(const std::string& text, const std::string& title, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// The boxes in use: the real Qt dialogs unless a test has installed its own.
MessageBoxes& Messages();
void SetMessages(MessageBoxes* boxes);  // nullptr restores the real dialogs
