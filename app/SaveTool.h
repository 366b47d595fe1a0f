#pragma once
// SaveTool: `suds save show FILE` and `suds save write FILE`.
//   show   prints the record in FILE as JSON (the record's field names).
//   write  reads that JSON on standard input and writes FILE crash-safely; a good FILE being
//          replaced becomes FILE.bak and lends its library name to the new file.
// Exit status: 0 done, 1 usage or I/O failure, 2 damaged input (the report goes to stderr and
// no file is touched).
#include <string>
#include <vector>

namespace suds {

// [in] args: the command line after the program name, starting with "save".
int RunSaveTool(const std::vector<std::string>& args);

}  // namespace suds
