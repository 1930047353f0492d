#pragma once
#include <string>
#include <vector>

// The table of thumbnail cells, `columns` to a row with a spacer row after each full row,
// each line ending with CR LF. In the cell text "<<thepicture>>" becomes the thumbnail's
// address and "<<theid>>" the picture's position.
std::string ThumbnailTable(const std::string& cell, int columns, const std::vector<std::string>& outputNames);
