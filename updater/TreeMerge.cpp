#include "TreeMerge.h"

#include "TreePaths.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Id = std::int32_t;
constexpr Id None = -1;

// A path without regard to letter case: the key of its parent's path and
// its own folded text. Every such path has one key.
struct PathKey {
    Id Parent;
    std::string Folded;
    friend bool operator==(const PathKey& a, const PathKey& b) { return a.Parent == b.Parent && a.Folded == b.Folded; }
};

struct PathKeyHash {
    std::size_t operator()(const PathKey& key) const noexcept
    {
        return std::hash<std::string_view>()(key.Folded) ^ (static_cast<std::size_t>(key.Parent) * 0x9E3779B97F4A7C15ull);
    }
};

struct Node {
    std::string Text;
    Id Key = None;
    Id FirstChild = None;
    Id LastChild = None;
    Id Next = None; // the next sibling
};

struct KeyNodes {
    Id First;          // the first node of this path in tree order
    Id RunEnd = None;  // the last of the siblings right after First with this path; None until asked
};

// The merged tree. Node 0 stands above the top-level nodes; its key 0 is the
// parent key of every top-level path.
class MergedTree {
public:
    explicit MergedTree(TreeItems existing)
    {
        FNodes.reserve(existing.size() + 1);
        FNodes.emplace_back();
        FNodes[0].Key = 0;
        FKeys.push_back({0, 0});
        FIndex.reserve(existing.size() + 1);
        std::vector<Id> atLevel; // the latest node on each level
        for (TreeItem& item : existing) {
            const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.Level, 0)), atLevel.size());
            atLevel.resize(level);
            const Id parent = level == 0 ? 0 : atLevel.back();
            const Id key = KeyFor(FNodes[static_cast<std::size_t>(parent)].Key, FoldLetterCase(item.Text));
            atLevel.push_back(AddChild(parent, key, std::move(item.Text)));
        }
    }

    // The key of the path made of the path of parentKey and folded, or None
    // when no node has that path.
    Id Find(Id parentKey, const std::string& folded)
    {
        FProbe.Parent = parentKey;
        FProbe.Folded = folded;
        const auto found = FIndex.find(FProbe);
        return found == FIndex.end() ? None : found->second;
    }

    // Adds a node of a path that no node has yet, under the path of
    // parentKey, where the merge rule puts it. Returns its key.
    Id Add(Id parentKey, std::string folded, std::string text)
    {
        const Id host = RunEnd(parentKey);
        const Id key = KeyFor(parentKey, std::move(folded));
        AddChild(host, key, std::move(text));
        return key;
    }

    TreeItems Items() const
    {
        TreeItems items;
        items.reserve(FNodes.size() - 1);
        // Tree order: each node, then its children's subtrees.
        std::vector<Id> pending; // next siblings still to visit, deepest last
        for (Id node = FNodes[0].FirstChild; node != None;) {
            const Node& current = FNodes[static_cast<std::size_t>(node)];
            items.push_back({static_cast<int>(pending.size()), current.Text});
            if (current.FirstChild != None) {
                pending.push_back(current.Next);
                node = current.FirstChild;
                continue;
            }
            node = current.Next;
            while (node == None && !pending.empty()) {
                node = pending.back();
                pending.pop_back();
            }
        }
        return items;
    }

private:
    Id KeyFor(Id parentKey, std::string folded)
    {
        const auto [at, added] = FIndex.try_emplace(PathKey{parentKey, std::move(folded)}, static_cast<Id>(FKeys.size()));
        if (added)
            FKeys.push_back({static_cast<Id>(FNodes.size()), None}); // the node about to be added
        return at->second;
    }

    Id AddChild(Id parent, Id key, std::string text)
    {
        const auto id = static_cast<Id>(FNodes.size());
        Node node;
        node.Text = std::move(text);
        node.Key = key;
        FNodes.push_back(std::move(node));
        Node& host = FNodes[static_cast<std::size_t>(parent)];
        if (host.LastChild == None)
            host.FirstChild = id;
        else
            FNodes[static_cast<std::size_t>(host.LastChild)].Next = id;
        FNodes[static_cast<std::size_t>(parent)].LastChild = id;
        return id;
    }

    // The merged paths under a parent run from its first node through that
    // node's subtree and on through the subtrees of the siblings right after
    // it that have the same path; a new child goes after the last of them.
    // Neither end moves later: the first node of a path stays first, and a
    // node added as a sibling always has a path of its own.
    Id RunEnd(Id key)
    {
        KeyNodes& nodes = FKeys[static_cast<std::size_t>(key)];
        if (nodes.RunEnd == None) {
            Id end = nodes.First;
            for (Id next = FNodes[static_cast<std::size_t>(end)].Next;
                 next != None && FNodes[static_cast<std::size_t>(next)].Key == key;
                 next = FNodes[static_cast<std::size_t>(next)].Next)
                end = next;
            nodes.RunEnd = end;
        }
        return nodes.RunEnd;
    }

    std::vector<Node> FNodes;
    std::vector<KeyNodes> FKeys;
    std::unordered_map<PathKey, Id, PathKeyHash> FIndex;
    PathKey FProbe{0, {}};
};

} // namespace

int ProgressCount(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

TreeItems MergeTrees(TreeItems existing, const TreeItems& incoming, const ProgressFn& progress)
{
    const int count = ProgressCount(incoming.size());
    if (progress)
        progress(0, count);
    MergedTree merged(std::move(existing));
    std::vector<Id> keyAt; // the key of the incoming node's path on each level
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const TreeItem& item = incoming[i];
        const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.Level, 0)), keyAt.size());
        keyAt.resize(level);
        const Id parentKey = level == 0 ? 0 : keyAt.back();
        std::string folded = FoldLetterCase(item.Text);
        Id key = merged.Find(parentKey, folded);
        if (key == None) {
            key = merged.Add(parentKey, std::move(folded), item.Text);
            if (progress)
                progress(ProgressCount(i), count);
        }
        keyAt.push_back(key);
    }
    if (progress)
        progress(0, count);
    return merged.Items();
}
