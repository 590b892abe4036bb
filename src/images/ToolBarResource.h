// The toolbar resources of the program: which commands a toolbar holds, in which order, and
// the size of their images.
#pragma once

#include <vector>

struct ToolBarResource {
    int version = 1;
    int imageWidth = 0;
    int imageHeight = 0;
    // Command ids in toolbar order; 0 is a separator. Buttons take image indexes 0, 1, ... in
    // their order, separators none.
    std::vector<int> items;
};

// The toolbar resource `id`; null when there is none.
const ToolBarResource* FindToolBarResource(int id);
