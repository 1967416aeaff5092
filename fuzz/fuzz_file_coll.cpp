// File collection blobs and page source entries from arbitrary bytes: no crash, a damaged blob
// leaves the collection empty, and a blob that reads writes back to a blob that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/platform.h"
#include "content/file_coll.h"
#include "content/html_pages.h"

namespace {

class NoDialogs : public kelwise::Dialogs {
  public:
    void ShowMessage(std::string_view) override {}
    bool Confirm(std::string_view) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kelwise::TFileColl coll;
    if (!coll.ReadBlob(input)) {
        if (coll.Count() != 0) {
            std::abort();
        }
    } else {
        std::string blob;
        if (!coll.WriteBlob(blob)) {
            std::abort();
        }
        kelwise::TFileColl again;
        std::string blobAgain;
        if (!again.ReadBlob(blob) || !again.WriteBlob(blobAgain) || blobAgain != blob) {
            std::abort();
        }
        for (int i = 0; i < coll.Count(); ++i) {
            std::string content = "old";
            const std::string name = coll.FileName(i);
            if (!coll.GetFile(name, content) && !content.empty()) {
                std::abort();
            }
            coll.GetFileText("x/" + name);
        }
    }
    coll.IndexOf(input.substr(0, 64));

    NoDialogs dialogs;
    kelwise::THtmlPages pages(dialogs);
    if (pages.ReadHtmlSource(input)) {
        pages.ParseSource(true);
        pages.GoToPage(0);
    }
    return 0;
}
