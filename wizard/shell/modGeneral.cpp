#include "wizard/shell/modGeneral.h"

#include <limits>

#include "platform/ProgramPlaces.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/SettingsStore.h"
#include "wizard/shell/modRegistry.h"

namespace {

const std::string kKeyPath = "Software\\Kelvaro\\Pictavo";

struct TextField {
    const char* name;
    std::string JobSettings::*field;
};

// A number field is either 32 or 16 bits wide; the other member is null.
struct NumberField {
    const char* name;
    int32_t JobSettings::*wide;
    int16_t JobSettings::*narrow;
};

// The fields in the order they are loaded and saved.
const TextField kTexts[] = {
    {"SourcePath", &JobSettings::SourcePath}, {"StorePath", &JobSettings::StorePath},
    {"PageTitle", &JobSettings::PageTitle},   {"PageInfo", &JobSettings::PageInfo},
    {"Template", &JobSettings::Template},     {"TemplateType", &JobSettings::TemplateType},
};
const NumberField kNumbers[] = {
    {"Quality", &JobSettings::Quality, nullptr},
    {"Width", &JobSettings::Width, nullptr},
    {"Height", &JobSettings::Height, nullptr},
    {"OnExit", nullptr, &JobSettings::OnExit},
    {"FastAndEasy", nullptr, &JobSettings::FastAndEasy},
    {"Advanced", nullptr, &JobSettings::Advanced},
    {"PWidth", &JobSettings::PWidth, nullptr},
    {"PHeight", &JobSettings::PHeight, nullptr},
    {"intMaxWidth", nullptr, &JobSettings::intMaxWidth},
    {"intMaxHeight", nullptr, &JobSettings::intMaxHeight},
    {"intStretch", nullptr, &JobSettings::intStretch},
};

void LoadNumber(JobSettings& job, const NumberField& field) {
    const int32_t number = ReadRegNumber(RegRoot::CurrentUser, kKeyPath, field.name);
    if (field.wide) {
        job.*field.wide = number;
        return;
    }
    // A number outside the 16-bit range cannot be narrowed: it is not usable and loads as 0.
    const bool fits =
        number >= std::numeric_limits<int16_t>::min() && number <= std::numeric_limits<int16_t>::max();
    job.*field.narrow = fits ? static_cast<int16_t>(number) : 0;
}

RegValue SavedNumber(const JobSettings& job, const NumberField& field) {
    return RegNumberValue(field.wide ? job.*field.wide : job.*field.narrow);
}

}  // namespace

void LoadSettings() {
    JobSettings& job = Settings;
    for (const TextField& text : kTexts)
        job.*text.field = ReadRegString(RegRoot::CurrentUser, kKeyPath, text.name);
    for (const NumberField& number : kNumbers) LoadNumber(job, number);

    // A quality of 0 means nothing was ever saved: the check box starts checked too.
    if (job.Quality == 0) {
        job.Quality = kSimpleMode.Quality;
        job.OnExit = 1;
    }
    if (job.Width == 0) job.Width = kSimpleMode.Width;
    if (job.Height == 0) job.Height = kSimpleMode.Height;
    if (job.PWidth == 0) job.PWidth = kSimpleMode.PWidth;
    if (job.PHeight == 0) job.PHeight = kSimpleMode.PHeight;
}

bool SaveSettings() {
    JobSettings& job = Settings;
    // The title the page offered by itself is not kept: the next run offers that day's.
    if (job.PageTitle == DefaultPageTitle()) job.PageTitle.clear();

    std::vector<StoreValue> user;
    for (const TextField& text : kTexts) user.push_back({text.name, RegStringValue(job.*text.field)});
    for (const NumberField& number : kNumbers) user.push_back({number.name, SavedNumber(job, number)});
    // One replacement per store, so that no store holds a mix of two saves. The user's comes
    // first, as its first values are written before SetupLocation.
    const bool saved = WriteStoreValues(RegRoot::CurrentUser, kKeyPath, user);
    WriteStoreValues(RegRoot::LocalMachine, kKeyPath,
                     {{"SetupLocation", RegStringValue(platform::ExecutableDirectory().string())}});
    return saved;
}
