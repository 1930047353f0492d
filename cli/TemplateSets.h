#pragma once
#include <string>
#include <vector>

// The template sets: the names of the folders in templatesDir (hidden ones left out), in the
// order the page information page lists them: letters without regard to case first.
std::vector<std::string> TemplateSets(const std::string& templatesDir);
