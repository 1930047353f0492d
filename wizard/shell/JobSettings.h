#pragma once
#include <cstdint>
#include <string>

// The user's choices: one record for the whole program, its fields read and written
// directly by every page and by the album build. Texts are bytes in the locale's
// character set. The values here are those before anything is loaded; LoadSettings
// applies the defaults.
struct JobSettings {
    std::string SourcePath;
    std::string StorePath;
    std::string PageTitle;
    std::string PageInfo;
    std::string Template;
    std::string TemplateType;
    int32_t Quality = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t OnExit = 0;
    int16_t FastAndEasy = 0;
    int16_t Advanced = 0;
    int32_t PWidth = 0;
    int32_t PHeight = 0;
    int16_t intMaxWidth = 0;
    int16_t intMaxHeight = 0;
    int16_t intStretch = 0;
};

// The quality and sizes the simple mode always uses, and a first run starts from.
struct SimpleModeNumbers {
    int32_t Quality = 70;
    int32_t Width = 100;
    int32_t Height = 74;
    int32_t PWidth = 500;
    int32_t PHeight = 330;
};
inline constexpr SimpleModeNumbers kSimpleMode;

// The program's one instance.
inline JobSettings Settings;
