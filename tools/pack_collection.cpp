// Build-time tool: packs files into the program's collections with the program's own collection
// writer.
//
//   pack_collection collection OUTPUT [NAME=]FILE...
//       writes a collection blob; each file is stored under NAME, or under its file name, in
//       upper case, in the order given.
//   pack_collection pages OUTPUT FILE...
//       joins the page source files in the order given (each ending with a line break) and
//       writes them as one entry record named "HTML".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/text_util.h"
#include "content/file_coll.h"

namespace {

bool ReadFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pack_collection: cannot read %s\n", path.c_str());
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "pack_collection: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int PackCollection(const std::string& output, const std::vector<std::string>& files) {
    kelwise::TFileColl coll;
    for (const std::string& item : files) {
        const std::size_t equals = item.find('=');
        const std::string path = equals == std::string::npos ? item : item.substr(equals + 1);
        const std::string name = equals == std::string::npos
                                     ? std::filesystem::path(path).filename().string()
                                     : item.substr(0, equals);
        std::string content;
        auto entry = std::make_unique<kelwise::TFileCont>();
        if (!ReadFile(path, content) || !entry->Pack(kelwise::UpperCase(name), content)) {
            return 1;
        }
        if (coll.IndexOf(name) >= 0) {
            std::fprintf(stderr, "pack_collection: %s is packed twice\n", name.c_str());
            return 1;
        }
        coll.Add(std::move(entry));
    }
    std::string blob;
    return coll.WriteBlob(blob) && WriteFile(output, blob) ? 0 : 1;
}

int PackPages(const std::string& output, const std::vector<std::string>& files) {
    std::string source;
    for (const std::string& path : files) {
        std::string content;
        if (!ReadFile(path, content)) {
            return 1;
        }
        source += content;
        if (!source.empty() && source.back() != '\n' && source.back() != '\r') {
            source += '\n';
        }
    }
    kelwise::TFileCont entry;
    if (!entry.Pack("HTML", source)) {
        return 1;
    }
    std::string record;
    entry.WriteTo(record);
    return WriteFile(output, record) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: pack_collection collection OUTPUT [NAME=]FILE...\n"
                     "       pack_collection pages OUTPUT FILE...\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::vector<std::string> files(argv + 3, argv + argc);
    if (mode == "collection") {
        return PackCollection(argv[2], files);
    }
    if (mode == "pages") {
        return PackPages(argv[2], files);
    }
    std::fprintf(stderr, "pack_collection: unknown mode %s\n", mode.c_str());
    return 2;
}
