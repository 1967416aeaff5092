// The links of the "100 Chords" page that the groups act on themselves. The drill links of the
// page are the link dispatcher's; everything else reaches HandleLink.
#include <charconv>
#include <optional>

#include "base/busy_cursor.h"
#include "base/platform.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"

namespace kelwise {

namespace {

constexpr std::string_view kAddShortList = "AddShortList:";
constexpr std::string_view kDelShortList = "DelShortList:";
constexpr std::string_view kDelAddGroup = "DelAddGroup:";
constexpr std::string_view kAddGroup = "AddGroup";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A group identity: decimal digits only.
std::optional<std::uint64_t> ParseId(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace

bool TGroups::HandleLink(std::string_view link, GroupLinkContext& context) {
    if (StartsWith(link, kAddShortList)) {
        ChangeShortList(link.substr(kAddShortList.size()), true, context);
        return true;
    }
    if (StartsWith(link, kDelShortList)) {
        ChangeShortList(link.substr(kDelShortList.size()), false, context);
        return true;
    }
    if (StartsWith(link, kDelAddGroup)) {
        DeleteAddedGroup(link.substr(kDelAddGroup.size()), context);
        return true;
    }
    if (link == kAddGroup) {
        context.host.StopAll();
        context.host.OpenNewGroupDialog();
        return true;
    }
    return false;
}

void TGroups::ChangeShortList(std::string_view idText, bool on, GroupLinkContext& context) {
    const std::optional<std::uint64_t> id = ParseId(idText);
    TGroup* group = id ? FindById(*id) : nullptr;
    if (group == nullptr) {
        return;
    }
    const BusyScope busy(context.busy);
    context.host.StopAll();
    context.user.SetInShortList(group->GroupKey(), on);
    context.host.RebuildHundredPage();
}

void TGroups::DeleteAddedGroup(std::string_view idText, GroupLinkContext& context) {
    const std::optional<std::uint64_t> id = ParseId(idText);
    TGroup* group = id ? FindById(*id) : nullptr;
    if (group == nullptr || !group->IsAdded() || !context.dialogs.Confirm("Delete?")) {
        return;
    }
    Remove(group);
    // The added groups are read back from the profile at the next start: store the list without
    // the deleted one, or it would come back.
    SaveUserGroups(context.user);
    context.host.RebuildHundredPage();
}

}  // namespace kelwise
