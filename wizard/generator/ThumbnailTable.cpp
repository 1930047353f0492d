#include "wizard/generator/ThumbnailTable.h"

#include "wizard/generator/OutputName.h"
#include "wizard/generator/PictureNameEscape.h"
#include "wizard/generator/Placeholders.h"

std::string ThumbnailTable(const std::string& cell, int columns,
                           const std::vector<std::string>& outputNames) {
    std::string table = "<TABLE width='100%' cellpadding='0' cellspacing='0' border='0'>\r\n";
    int column = 0;
    for (std::size_t i = 0; i < outputNames.size(); ++i) {
        if (++column == 1) table += "<TR>\r\n";
        const std::string filled =
            ReplaceAll(ReplaceAll(cell, "<<thepicture>>", AttributeUrl(ThumbnailName(outputNames[i]))),
                       "<<theid>>", std::to_string(i));
        table += "<TD>" + filled + "</TD>\r\n";
        if (column == columns) {
            table += "</TR><TR><TD height='20' colspan='" + std::to_string(columns) + "'></TD></TR>\r\n";
            column = 0;
        }
    }
    // A last row that is not complete is filled up, but not closed.
    for (; column < columns; ++column) table += "<TD></TD>\r\n";
    return table + "</TABLE>\r\n";
}
