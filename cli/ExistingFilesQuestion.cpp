#include "cli/ExistingFilesQuestion.h"

#include <cstdio>
#include <iostream>

#include "platform/Terminal.h"

std::function<bool(const std::string&, const std::string&)>
ExistingFilesQuestion(CliOptions::Existing existing) {
    return [existing](const std::string& text, const std::string&) {
        switch (existing) {
        case CliOptions::Existing::Clear:
            return true;
        case CliOptions::Existing::Keep:
            return false;
        case CliOptions::Existing::Ask:
            break;
        }
        if (!platform::InputIsTerminal()) {
            std::fprintf(stderr, "%s No terminal to answer: they are kept (--clear removes them).\n",
                         text.c_str());
            return false;
        }
        std::fprintf(stderr, "%s [y/N] ", text.c_str());
        std::fflush(stderr);
        std::string answer;
        std::getline(std::cin, answer);
        return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    };
}
