/*
 * Runs a program as a child process through posix_spawn, feeding it the given bytes on standard
 * input and collecting its output, its standard error and its exit status. runProgram writes the
 * input into a pipe and sends output to temporary files, which it reads back only after the child
 * has been reaped. runOnTerminal gives the child a raw pseudo-terminal for input and output. It
 * writes the input through the controlling side, then reads output there until a read fails or a
 * minute passes with nothing to read. Both read standard error from a TempFile, which is removed
 * when the run returns or throws.
 */
#include "support/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace towers {

namespace {

// A temporary file in the system's temporary folder ($TMPDIR or its
// default), removed again.
class TempFile {
public:
    // mkstemp rewrites the trailing X's in place, so the path must keep that template and be
    // writable through data(). The descriptor is closed at once because the child reopens the file
    // by name.
    TempFile() : path((std::filesystem::temp_directory_path() / "towers-test-XXXXXX").string()) {
        const int fd = mkstemp(path.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
    }
    // Runs on return and on any exception thrown after construction, so no run leaves its file
    // behind.
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Read in binary so bytes come back unchanged. It is called only after the child has exited,
    // so all its writes are in the file.
    [[nodiscard]] std::string read() const {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string path;
};

// Starts `path` with the given file actions; throws when it cannot.
pid_t spawn(const std::string& path, posix_spawn_file_actions_t& actions) {
    // argv holds only the program path as argv[0] plus the required null end; the child inherits
    // this process's environment.
    std::array<char*, 2> argv = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    // The actions are destroyed here whether or not the spawn worked, so callers must not destroy
    // or reuse them afterwards.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + path);
    return pid;
}

int exitStatus(pid_t pid) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal, such as the SIGKILL after a timeout, gives -1 rather than a
    // status.
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// The terminal's side a program is given, opened from the controlling side
// and set to raw mode.
int openTerminal(int controller) {
    // ptsname only names an openable follower side once grantpt and unlockpt have succeeded.
    if (grantpt(controller) != 0 || unlockpt(controller) != 0) {
        throw std::runtime_error("cannot unlock a pseudo-terminal");
    }
    const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
    if (terminal < 0) throw std::runtime_error("cannot open a pseudo-terminal");
    termios mode{};
    tcgetattr(terminal, &mode);
    // Raw mode turns off echo and line editing, so input bytes reach the program unchanged and the
    // output holds no echoed keys.
    cfmakeraw(&mode);
    tcsetattr(terminal, TCSANOW, &mode);
    return terminal;
}

}  // namespace

ProgramRun runOnTerminal(const std::string& path, const std::string& input) {
    TempFile err;
    const int controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller < 0) throw std::runtime_error("no pseudo-terminal");
    const int terminal = openTerminal(controller);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input and output both go to the follower side, and the child closes the original
    // descriptors. Only this process keeps the controlling side.
    posix_spawn_file_actions_adddup2(&actions, terminal, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, terminal, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, controller);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.path.c_str(), O_WRONLY | O_TRUNC,
                                     0);
    pid_t pid = 0;
    try {
        pid = spawn(path, actions);
    } catch (...) {
        close(terminal);
        close(controller);
        throw;
    }
    // Once the child exits, no process holds the follower side open, so the read below fails and
    // ends the loop.
    close(terminal);

    // A few bytes of input fit the terminal's buffer; then read until the
    // program has gone (the controlling side reads an error then).
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t n = write(controller, input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ProgramRun run;
    std::array<char, 4096> chunk{};
    for (;;) {
        pollfd ready{controller, POLLIN, 0};
        constexpr int minute = 60'000;
        // A result of 0 means a minute went by with no output, and a negative one is an error.
        // Either way the child is killed so that waitpid cannot hang.
        if (poll(&ready, 1, minute) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(controller, chunk.data(), chunk.size());
        if (n <= 0) break;
        run.out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    close(controller);
    // The child is reaped only after its output has been drained, so it never blocks on a full
    // terminal buffer.
    run.status = exitStatus(pid);
    run.err = err.read();
    return run;
}

ProgramRun runProgram(const std::string& path, const std::string& input, Streams streams) {
    TempFile out;
    TempFile err;
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) throw std::runtime_error("pipe failed");

    // Output goes to files, so the child never blocks on a full pipe while
    // the input is still being written.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child closes both pipe descriptors after the dup, so the write end this process closes
    // later is the last one, and the program then sees end of input.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.path.c_str(), O_WRONLY | O_TRUNC,
                                     0);
    if (streams == Streams::combined) {
        // File actions run in order, so this dup comes after the addopen above and standard error
        // shares the output file's descriptor and offset. err stays empty.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.path.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
    }
    pid_t pid = 0;
    try {
        pid = spawn(path, actions);
    } catch (...) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        throw;
    }
    close(pipeEnds[0]);

    // The program may quit before reading everything: ignore a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t n = write(pipeEnds[1], input.data() + done, input.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Closing the write end is what ends the program's input. Waiting comes after it, so a program
    // that reads to the end can finish.
    close(pipeEnds[1]);

    ProgramRun run;
    // The output files are read only after exitStatus has reaped the child.
    run.status = exitStatus(pid);
    run.out = out.read();
    run.err = err.read();
    return run;
}

}  // namespace towers
