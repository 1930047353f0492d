#pragma once
#include <cstddef>
#include <vector>

#include "wizard/generator/PictureWork.h"

// Pictures that share a file (the same output name, or one's output being another's source
// when source and target are one folder) must run in listing order, one job at a time, to
// leave the files the sequential build leaves. Each chain holds picture positions in listing
// order; chains are ordered by their first picture.
std::vector<std::vector<std::size_t>> PictureChains(const std::vector<PictureWork>& pictures);
