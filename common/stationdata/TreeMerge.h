#pragma once
// Merging a tree into the station tree without removing anything the user
// has. On node paths (see TreePaths.h) the rule reads: for each path of the
// incoming tree, in tree order,
//   - when the merged tree has a node of the same path, letter case aside,
//     the path is skipped;
//   - a path of a top-level node is added at the end;
//   - any other path is added right after the run of merged paths under its
//     parent that starts at the first of them, a path being under the parent
//     when it is the parent itself or begins with the parent and a separator,
//     letter case aside. So a new node becomes the last child of its parent,
//     never of a sibling group whose name merely begins with the parent's.
// Done on the paths as they stand that costs a search of the whole merged
// list per path; here the merged tree is a node structure with an index of
// paths, which gives the same tree.

#include "common/TreeText.h"

#include <functional>

// Progress of a long step: position out of maximum. The window shows it in
// its progress bar.
using ProgressFn = std::function<void(int position, int maximum)>;

// existing with the nodes of incoming added by the rule above. Both trees as
// the tree text reader gives them. progress gets (0, n) first, n being the
// node count of incoming, then (i, n) when node i of incoming has been added
// (not when it is skipped), and (0, n) at the end.
TreeItems mergeTrees(TreeItems existing, const TreeItems& incoming, const ProgressFn& progress = {});

// The same progress numbers bounded for a progress bar.
int progressCount(std::size_t count);
