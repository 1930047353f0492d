// The job line and the argument vector, read into a job or a message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "worker/main/JobArguments.h"
#include "worker/main/JobLine.h"

namespace worker {
namespace {

// Renders a parse result so that a table row compares it with one string.
std::string Describe(const JobOrMessage& result) {
    if (const JobMessage* message = std::get_if<JobMessage>(&result))
        return std::string(MessageText(*message));
    const Job& job = std::get<Job>(result);
    std::ostringstream text;
    text << '[' << job.inputPath << "] [" << job.outputPath << "] " << job.conversionType << ' '
         << job.quality;
    if (job.conversionType != 'n') text << ' ' << job.width << ' ' << job.height;
    return text.str();
}

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;
};

const std::string kNumbersCut = "1 2 " + std::string(94, '0') + "1234";

const LineCase kLines[] = {
    {"thumbnail", "-i /p/in.jpg -o /q/thumb_in.jpg -a 100 100 74",
     "[/p/in.jpg] [/q/thumb_in.jpg] a 100 100 74"},
    {"display copy", "-i in.gif -o org_in.jpg -m 70 500 330", "[in.gif] [org_in.jpg] m 70 500 330"},
    {"keep size", "-i in.png -o out.jpg -n 85", "[in.png] [out.jpg] n 85"},
    {"upper-case option", "-I in.jpg -o out.jpg -a 1 2 3", "No input file defined."},
    {"no option at all", "in.jpg out.jpg 1 2 3", "No input file defined."},
    {"empty line", "", "No input file defined."},
    {"no output", "-i in.jpg -a 1 2 3", "No JPG output file defined."},
    {"no conversion type", "-i in.jpg -o out.jpg 1 2 3", "No conversion type defined."},
    {"-a inside the input path", "-i /web-albums/in.jpg -o out.jpg -m 70 500 330", "Undefined error."},
    {"-a inside the output path", "-i in.jpg -o /web-albums/out.jpg -m 70 500 330", "Undefined error."},
    {"-a preferred to an earlier -m", "-i in.jpg -o out.jpg -m 1 2 3 -a 4 5 6",
     "[in.jpg] [out.jpg -m 1 2 3] a 4 5 6"},
    {"n with three numbers", "-i in.jpg -o out.jpg -n 70 500 330", "[in.jpg] [out.jpg] n 70"},
    {"m with two numbers", "-i in.jpg -o out.jpg -m 70 500", "Undefined error."},
    {"two blanks between numbers", "-i in.jpg -o out.jpg -m 70  500 330", "Undefined error."},
    {"nothing after the type", "-i in.jpg -o out.jpg -n", "Undefined error."},
    {"numbers cut after 100 bytes", "-i in.jpg -o out.jpg -a " + kNumbersCut, "[in.jpg] [out.jpg] a 1 2 12"},
    {"text before -i", "/opt/my programs/process -i in.jpg -o out.jpg -n 70", "[in.jpg] [out.jpg] n 70"},
    {"paths with blanks", "-i /My Pictures/a b.jpg -o /Album/thumb_a b.jpg -a 100 100 74",
     "[/My Pictures/a b.jpg] [/Album/thumb_a b.jpg] a 100 100 74"},
    {"first -i counts", "-i a -i b -o c -n 1", "[a -i b] [c] n 1"},
    {"-o before -i", "-o out.jpg -i in.jpg -n 70", "Undefined error."},
    {"empty input path", "-i  -o out.jpg -n 70", "[] [out.jpg] n 70"},
    {"input span of -1", "-i -o out.jpg -n 70", "Undefined error."},
    {"signs", "-i a -o b -a +70 -5 -0", "[a] [b] a 70 -5 0"},
    {"32-bit range", "-i a -o b -a -2147483648 2147483647 1", "[a] [b] a -2147483648 2147483647 1"},
    {"beyond 32 bits", "-i a -o b -n 2147483648", "Undefined error."},
    {"fraction", "-i a -o b -n 7.5", "Undefined error."},
    {"hexadecimal", "-i a -o b -n 0x10", "Undefined error."},
    {"two signs", "-i a -o b -n +-5", "Undefined error."},
    {"sign alone", "-i a -o b -n -", "Undefined error."},
    {"last position within 16 bits", std::string(32753, 'x') + "-i a -o b -n 70", "[a] [b] n 70"},
    {"marker beyond 16 bits", std::string(40000, 'x') + " -i a -o b -n 70", "Undefined error."},
    {"number start beyond 16 bits", std::string(32754, 'x') + "-i a -o b -n 70", "Undefined error."},
};

TEST(ParseJobLine, ReadsEachLineIntoItsJobOrMessage) {
    for (const LineCase& row : kLines) EXPECT_EQ(Describe(ParseJobLine(row.line)), row.expected) << row.name;
}

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;
};

const ArgumentsCase kArguments[] = {
    {"wizard shape keeps option texts in paths",
     {"-i", "/srv/web-albums/photo-old.jpg", "-o", "/srv/my-out/thumb_photo-old.jpg", "-a", "100", "100",
      "74"},
     "[/srv/web-albums/photo-old.jpg] [/srv/my-out/thumb_photo-old.jpg] a 100 100 74"},
    {"wizard shape, -m and -i inside paths",
     {"-i", "/a-m/b-i.png", "-o", "/c-n/d-o.jpg", "-m", "70", "500", "330"},
     "[/a-m/b-i.png] [/c-n/d-o.jpg] m 70 500 330"},
    {"wizard shape, -n with extra numbers", {"-i", "a-a", "-o", "b", "-n", "70", "x", "y"}, "[a-a] [b] n 70"},
    {"wizard shape, a bad number", {"-i", "a", "-o", "b", "-m", "70", "5.5", "3"}, "Undefined error."},
    {"wizard shape, an empty number", {"-i", "a", "-o", "b", "-n", ""}, "Undefined error."},
    {"-m with two numbers is read as a line", {"-i", "a", "-o", "b", "-m", "70", "500"}, "Undefined error."},
    {"-a with four numbers is read as a line",
     {"-i", "a", "-o", "b", "-a", "1", "2", "3", "4"},
     "[a] [b] a 1 2 3"},
    {"shell-split path with blanks",
     {"-i", "/My", "Pictures/a", "b.jpg", "-o", "/out/a", "b.jpg", "-n", "70"},
     "[/My Pictures/a b.jpg] [/out/a b.jpg] n 70"},
    {"the line in one element", {"-i in.jpg -o out.jpg -a 1 2 3"}, "[in.jpg] [out.jpg] a 1 2 3"},
    {"upper-case option in its own element", {"-I", "a", "-o", "b", "-n", "70"}, "No input file defined."},
    {"no arguments", {}, "No input file defined."},
    {"option texts in paths outside the wizard shape",
     {"x", "-i", "/web-albums/a.jpg", "-o", "b.jpg", "-n", "70"},
     "Undefined error."},
};

TEST(JobFromArguments, TakesWizardShapedElementsWholeAndReadsTheRestAsALine) {
    for (const ArgumentsCase& row : kArguments)
        EXPECT_EQ(Describe(JobFromArguments(row.arguments)), row.expected) << row.name;
}

}  // namespace
}  // namespace worker
