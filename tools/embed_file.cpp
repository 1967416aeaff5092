// Build-time tool: turns any file into a C++ source that returns its bytes, so built-in tables,
// page sources and packed collections are compiled into the program.
//
//   embed_file INPUT OUTPUT_CPP OUTPUT_H SYMBOL
//
// declares `std::string_view kelwise::embedded::SYMBOL()` in OUTPUT_H and defines it in OUTPUT_CPP.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: embed_file INPUT OUTPUT_CPP OUTPUT_H SYMBOL\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed_file: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const std::string symbol = argv[4];

    std::ofstream header(argv[3], std::ios::binary | std::ios::trunc);
    header << "#pragma once\n#include <string_view>\n\nnamespace kelwise::embedded {\n"
           << "std::string_view " << symbol << "();\n}\n";

    std::ofstream source(argv[2], std::ios::binary | std::ios::trunc);
    source << "#include <string_view>\n\nnamespace kelwise::embedded {\nnamespace {\n"
           << "const unsigned char kData[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        source << (i % 24 == 0 ? "\n" : "") << static_cast<unsigned>(bytes[i]) << ",";
    }
    // One byte more keeps the array non-empty for an empty file.
    source << "0};\n}  // namespace\n\nstd::string_view " << symbol << "() {\n"
           << "    return {reinterpret_cast<const char*>(kData), " << bytes.size() << "};\n}\n"
           << "}  // namespace kelwise::embedded\n";
    return (header && source) ? 0 : 1;
}
