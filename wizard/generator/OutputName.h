#pragma once
#include <string>

// The picture's file name with every ".bmp", ".gif", ".dib", ".jpeg", ".wmf" and ".emf"
// made ".jpg", one ending after the other in that order, letter case counted: the worker
// always writes JPEG data. Then the endings of the formats listed later (".png", ".heic",
// ".tif", the raw endings ...) become ".jpg" the same way but in any letter case: cameras
// write them in capitals, and a kept "thumb_IMG_1.HEIC" would hold JPEG data under a name
// that neither a browser nor the question's "*.jpg" knows as JPEG.
std::string OutputName(const std::string& sourceName);

// The names the worker's pictures get in the target directory.
std::string ThumbnailName(const std::string& outputName);    // "thumb_" + output name
std::string DisplayCopyName(const std::string& outputName);  // "org_" + output name
std::string LargeCopyName(const std::string& outputName);    // "large_" + output name
