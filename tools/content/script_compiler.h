#pragma once
// The script compiler: UTF-8 script sources (content/scripts/<family>/NNN.txt) become the
// script packs' line records: a 4-byte little-endian length, then the line's Big5 bytes, each
// combined by XOR with kScriptScramble (the script loader uses the same value).
//
// Source lines: "/*..." comments and empty lines are dropped; "(...)" text lines; commands
// "#NAME[a,b,...]" of the script language; every script ends with #END. Spaces and tabs are
// insignificant, as for the loader. The staging description (etc/enshutu.txt) is key = value
// lines written as they are.
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr unsigned char kScriptScramble = 0x5A;
inline constexpr int kMaxScriptRecords = 512;
inline constexpr int kMaxLineBytes = 511;

struct CScriptError {
    std::string file;
    int line = 0;
    std::string what;
    std::string Text() const { return file + ":" + std::to_string(line) + ": " + what; }
};

struct CCompiledScript {
    std::string bytes;                                    // the line records
    int records = 0;                                      // command records the loader will make
    std::vector<int> speakers, pictures, music, effects;  // what the script refers to
};

// False when the source has errors (all of them are appended).
bool CompileScript(const std::string& file, std::string_view utf8, CCompiledScript& out,
                   std::vector<CScriptError>& errors);
bool CompileStaging(const std::string& file, std::string_view utf8, CCompiledScript& out,
                    std::vector<CScriptError>& errors);

std::string EncodeRecord(std::string_view big5);
// Reads records as the loader does: until the end, a damaged record or (scripts) the END line.
std::vector<std::string> DecodeRecords(std::string_view bytes, bool stopAtEnd);

}  // namespace content
