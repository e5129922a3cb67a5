// Starts a program with the first element of its argument vector chosen by
// the caller, waits for it and records the exit code the way Windows sees it,
// all 32 bits, which a POSIX parent of Wine cannot see:
//   launcher.exe [--lock|--hold <file>] <exit code file> <program> <argv0>
//                [args...]
// While the program runs, --lock holds the file open for writing without
// sharing, so that the program cannot open it; --hold holds it open for
// writing and shares it, as a program that is still writing it would. The
// program shares this process's standard handles. The launcher returns the
// program's exit code.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as the C runtime of the started program splits it again.
std::string quote_argument(const std::string& argument) {
  if (!argument.empty() &&
      argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal except before a quote.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  quoted.append(2 * backslashes, '\\');
  quoted.push_back('"');
  return quoted;
}

// The program name is split without escapes: only quotes matter.
std::string quote_program_name(const std::string& name) {
  return name.find_first_of(" \t") == std::string::npos ? name
                                                        : "\"" + name + "\"";
}

void inherit(DWORD std_handle) {
  SetHandleInformation(GetStdHandle(std_handle), HANDLE_FLAG_INHERIT,
                       HANDLE_FLAG_INHERIT);
}

}  // namespace

int main(int argc, char* argv[]) {
  HANDLE held = INVALID_HANDLE_VALUE;
  const std::string option = argc > 2 ? argv[1] : "";
  if (option == "--lock" || option == "--hold") {
    const DWORD share =
        option == "--lock" ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    held = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, share, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "launcher: cannot open %s (error %lu)\n", argv[2],
                   GetLastError());
      return 2;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::fputs(
        "usage: launcher [--lock|--hold <file>] <exit code file> <program> "
        "<argv0> [args]\n",
        stderr);
    return 2;
  }
  std::string command_line = quote_program_name(argv[3]);
  for (int i = 4; i < argc; ++i) {
    command_line += ' ';
    command_line += quote_argument(argv[i]);
  }

  inherit(STD_INPUT_HANDLE);
  inherit(STD_OUTPUT_HANDLE);
  inherit(STD_ERROR_HANDLE);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(argv[2], &command_line[0], nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "launcher: cannot start %s (error %lu)\n", argv[2],
                 GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

  std::FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) {
    std::fprintf(stderr, "launcher: cannot write %s\n", argv[1]);
    return 2;
  }
  std::fprintf(file, "%d\n", static_cast<int>(exit_code));
  std::fclose(file);
  return static_cast<int>(exit_code);
}
