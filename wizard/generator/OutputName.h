#pragma once
#include <string>

// The picture's file name with every ".bmp", ".gif", ".dib", ".jpeg", ".wmf" and ".emf"
// made ".jpg", one ending after the other in that order, letter case counted: the worker
// always writes JPEG data.
std::string OutputName(const std::string& sourceName);

// The names the worker's pictures get in the target directory.
std::string ThumbnailName(const std::string& outputName);    // "thumb_" + output name
std::string DisplayCopyName(const std::string& outputName);  // "org_" + output name
