// Group texts from the profile: reading never crashes; a group written once reads back to the
// same written form; the pages, pictures and links of whatever was read are built without
// failing, and the user's groups survive a save and a reload unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/busy_cursor.h"
#include "base/platform.h"
#include "practice/chord_groups.h"
#include "practice/dax_user.h"
#include "practice/user_settings.h"
#include "testing/manual_scheduler.h"

namespace {

class Quiet : public kelwise::Dialogs, public kelwise::GroupLinkHost {
  public:
    void ShowMessage(std::string_view) override {}
    bool Confirm(std::string_view) override { return true; }
    void StopAll() override {}
    void RebuildHundredPage() override {}
    void OpenNewGroupDialog() override {}
};

bool Writable(const kelwise::TGroup& group) {
    for (int i = 0; i < group.Count(); ++i) {
        const kelwise::TDAXChord& chord = *group.Get(i);
        if (chord.Name.find('=') != std::string::npos ||
            chord.Nome.find('=') != std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    kelwise::TGroup group;
    group.FromText(text);
    const std::string written = group.ToText();
    if (Writable(group)) {
        kelwise::TGroup again;
        again.FromText(written);
        if (again.ToText() != written) {
            std::abort();
        }
    }

    kelwise::TDAXUser user;
    kelwise::Set(user, kelwise::setting::kUserGroups, text);
    kelwise::Set(user, kelwise::setting::kShortList, text);
    kelwise::TGroups groups;
    groups.LoadText(text);
    groups.LoadUserGroups(user);

    kelwise::ManualScheduler clock;
    kelwise::GroupPageContext context{user, clock};
    context.drillChordKeys = text.substr(0, 20);
    groups.Page(false, context);
    groups.Page(true, context);
    std::string picture;
    groups.ImageFor(text, picture);

    // The user's groups come back as they were saved.
    groups.SaveUserGroups(user);
    const std::string saved = kelwise::Get(user, kelwise::setting::kUserGroups);
    kelwise::TGroups reloaded;
    reloaded.LoadText("");
    reloaded.LoadUserGroups(user);
    reloaded.SaveUserGroups(user);
    bool writable = true;
    for (int i = 0; i < reloaded.Count(); ++i) {
        writable = writable && Writable(*reloaded.Get(i));
    }
    if (writable && kelwise::Get(user, kelwise::setting::kUserGroups) != saved) {
        std::abort();
    }

    // Links with the text as identity, and with every group's own.
    Quiet quiet;
    kelwise::BusyCursor busy;
    kelwise::GroupLinkContext links{user, quiet, busy, quiet};
    groups.HandleLink("AddShortList:" + text, links);
    groups.HandleLink(text, links);
    if (groups.Count() > 0) {
        const std::string id = std::to_string(groups.Get(groups.Count() - 1)->Id());
        groups.HandleLink("AddShortList:" + id, links);
        groups.HandleLink("DelAddGroup:" + id, links);
    }
    return 0;
}
