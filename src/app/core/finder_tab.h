#pragma once
// The Finder tab: the key and chord type selector with every position of the type in the key in
// HFind, and beside it the finder's help with the selected position in detail (its name, big
// diagram and the links that play it and label it by notes, degrees or fingers).

#include <string>
#include <string_view>

namespace kelwise {

class AppContext;
class MainView;
class SystemPages;

// The finder key used when the profile has none: F.
inline constexpr int kDefaultFinderKey = 50;

class FinderTab {
  public:
    FinderTab(AppContext& context, MainView& view, SystemPages& help);

    // HFind shows the finder page for the profile's key and type (F and the archive's first type
    // when the profile has none); the help follows.
    void Rebuild();
    // The help page, with the selected position when there is one; the position also goes on
    // the staff and the keyboard.
    void ShowHelp();
    // The selected position on the staff and the keyboard (hidden without one).
    void ShowChord();

    // Rows 13 and 15 of the dispatcher: a new key or type forgets the selected position.
    void SetKey(int keyCode);
    void SetType(std::string_view type);
    // A position link ("FINDSEL:" or "FINDPLAY:" with "ADDCHORD:" and the record) selects its
    // record; other links leave the selection.
    void SelectFrom(std::string_view link);
    // Forgets the selection and shows the help alone.
    void ClearSelection();

    const std::string& Selection() const { return selection_; }

    // The help page `help` with its <detail> element filled for `record`, or removed when
    // `record` is empty.
    static std::string DetailPage(std::string help, std::string_view record,
                                  std::string_view title);

  private:
    AppContext& context_;
    MainView& view_;
    SystemPages& help_;
    std::string selection_;
};

}  // namespace kelwise
