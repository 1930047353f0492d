#pragma once
#include <string>
#include <vector>

#include "cli/ParallelConversion.h"
#include "wizard/generator/PictureWork.h"

// A line for each picture on the pages whose thumbnail or display copy this run did not
// write, naming the picture and what is missing: "a.jpg: the thumbnail was not written.".
// Whether this run wrote both files of the picture at that position.
bool BothWritten(const PictureWork& picture, const ConversionOutcome& outcome, std::size_t position);

std::vector<std::string> UnwrittenPictures(const std::vector<PictureWork>& pictures,
                                           const ConversionOutcome& outcome);
