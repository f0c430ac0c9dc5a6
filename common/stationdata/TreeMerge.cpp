#include "common/stationdata/TreeMerge.h"

#include "common/stationdata/TreePaths.h"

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
    Id parent;
    std::string folded;
    friend bool operator==(const PathKey& a, const PathKey& b) { return a.parent == b.parent && a.folded == b.folded; }
};

struct PathKeyHash {
    std::size_t operator()(const PathKey& key) const noexcept
    {
        return std::hash<std::string_view>()(key.folded) ^ (static_cast<std::size_t>(key.parent) * 0x9E3779B97F4A7C15ull);
    }
};

struct Node {
    std::string text;
    Id key = None;
    Id firstChild = None;
    Id lastChild = None;
    Id next = None; // the next sibling
};

struct KeyNodes {
    Id first;          // the first node of this path in tree order
    Id runEnd = None;  // the last of the siblings right after First with this path; None until asked
};

// The merged tree. Node 0 stands above the top-level nodes; its key 0 is the
// parent key of every top-level path.
class MergedTree {
public:
    explicit MergedTree(TreeItems existing)
    {
        m_nodes.reserve(existing.size() + 1);
        m_nodes.emplace_back();
        m_nodes[0].key = 0;
        m_keys.push_back({0, 0});
        m_index.reserve(existing.size() + 1);
        std::vector<Id> atLevel; // the latest node on each level
        for (TreeItem& item : existing) {
            const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.level, 0)), atLevel.size());
            atLevel.resize(level);
            const Id parent = level == 0 ? 0 : atLevel.back();
            const Id key = keyFor(m_nodes[static_cast<std::size_t>(parent)].key, foldLetterCase(item.text));
            atLevel.push_back(addChild(parent, key, std::move(item.text)));
        }
    }

    // The key of the path made of the path of parentKey and folded, or None
    // when no node has that path.
    Id find(Id parentKey, const std::string& folded)
    {
        m_probe.parent = parentKey;
        m_probe.folded = folded;
        const auto found = m_index.find(m_probe);
        return found == m_index.end() ? None : found->second;
    }

    // Adds a node of a path that no node has yet, under the path of
    // parentKey, where the merge rule puts it. Returns its key.
    Id add(Id parentKey, std::string folded, std::string text)
    {
        const Id host = runEnd(parentKey);
        const Id key = keyFor(parentKey, std::move(folded));
        addChild(host, key, std::move(text));
        return key;
    }

    TreeItems items() const
    {
        TreeItems items;
        items.reserve(m_nodes.size() - 1);
        // Tree order: each node, then its children's subtrees.
        std::vector<Id> pending; // next siblings still to visit, deepest last
        for (Id node = m_nodes[0].firstChild; node != None;) {
            const Node& current = m_nodes[static_cast<std::size_t>(node)];
            items.push_back({static_cast<int>(pending.size()), current.text});
            if (current.firstChild != None) {
                pending.push_back(current.next);
                node = current.firstChild;
                continue;
            }
            node = current.next;
            while (node == None && !pending.empty()) {
                node = pending.back();
                pending.pop_back();
            }
        }
        return items;
    }

private:
    Id keyFor(Id parentKey, std::string folded)
    {
        const auto [at, added] = m_index.try_emplace(PathKey{parentKey, std::move(folded)}, static_cast<Id>(m_keys.size()));
        if (added)
            m_keys.push_back({static_cast<Id>(m_nodes.size()), None}); // the node about to be added
        return at->second;
    }

    Id addChild(Id parent, Id key, std::string text)
    {
        const auto id = static_cast<Id>(m_nodes.size());
        Node node;
        node.text = std::move(text);
        node.key = key;
        m_nodes.push_back(std::move(node));
        Node& host = m_nodes[static_cast<std::size_t>(parent)];
        if (host.lastChild == None)
            host.firstChild = id;
        else
            m_nodes[static_cast<std::size_t>(host.lastChild)].next = id;
        m_nodes[static_cast<std::size_t>(parent)].lastChild = id;
        return id;
    }

    // The merged paths under a parent run from its first node through that
    // node's subtree and on through the subtrees of the siblings right after
    // it that have the same path; a new child goes after the last of them.
    // Neither end moves later: the first node of a path stays first, and a
    // node added as a sibling always has a path of its own.
    Id runEnd(Id key)
    {
        KeyNodes& nodes = m_keys[static_cast<std::size_t>(key)];
        if (nodes.runEnd == None) {
            Id end = nodes.first;
            for (Id next = m_nodes[static_cast<std::size_t>(end)].next;
                 next != None && m_nodes[static_cast<std::size_t>(next)].key == key;
                 next = m_nodes[static_cast<std::size_t>(next)].next)
                end = next;
            nodes.runEnd = end;
        }
        return nodes.runEnd;
    }

    std::vector<Node> m_nodes;
    std::vector<KeyNodes> m_keys;
    std::unordered_map<PathKey, Id, PathKeyHash> m_index;
    PathKey m_probe{0, {}};
};

} // namespace

int progressCount(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

TreeItems mergeTrees(TreeItems existing, const TreeItems& incoming, const ProgressFn& progress)
{
    const int count = progressCount(incoming.size());
    if (progress)
        progress(0, count);
    MergedTree merged(std::move(existing));
    std::vector<Id> keyAt; // the key of the incoming node's path on each level
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const TreeItem& item = incoming[i];
        const std::size_t level = std::min(static_cast<std::size_t>(std::max(item.level, 0)), keyAt.size());
        keyAt.resize(level);
        const Id parentKey = level == 0 ? 0 : keyAt.back();
        std::string folded = foldLetterCase(item.text);
        Id key = merged.find(parentKey, folded);
        if (key == None) {
            key = merged.add(parentKey, std::move(folded), item.text);
            if (progress)
                progress(progressCount(i), count);
        }
        keyAt.push_back(key);
    }
    if (progress)
        progress(0, count);
    return merged.items();
}
