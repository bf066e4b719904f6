// The test's own CUPS daemon: started in the foreground as a child that dies
// with the test process, answered on a socket in its folder, stopped at the end.
#include "platform/testing/print_service.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The system's helper through which the daemon starts every backend.
constexpr const char* kExecHelper = "/usr/lib/cups/daemon/cups-exec";

// Gives the first of the two places that holds an executable daemon. An empty result means there
// is none, which Installed and Start both test for.
std::string DaemonPath() {
    for (const char* path : {"/usr/sbin/cupsd", "/sbin/cupsd"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened gives an empty text, so Start can add both logs to its error
// message without checking that they exist.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tries a connection and drops it again. It fails while the socket file is missing or nobody
// listens on it yet, which makes it a test of readiness.
bool Answers(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address starts out zeroed and the last byte is never written, so the path stays
    // terminated. Start has already refused a path that would be cut here.
    socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Keeps each job in the folder of its device URI, named after the job's
// number and name; a job appears whole, under its final name, or not at all.
// While the file "held" is beside that folder, a job waits before it
// prints, five seconds at most.
// clang-format off
constexpr const char* kBackend = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct qvtestfile "Unknown" "Test job folder"'; exit 0; fi
folder=${DEVICE_URI#qvtestfile:}
waited=0
while [ -e "${folder%/*}/held" ] && [ $waited -lt 100 ]; do sleep 0.05; waited=$((waited + 1)); done
name=$(printf '%06d-%s' "$1" "$(printf '%s' "$3" | tr '/' '_')")
if [ $# -ge 6 ]; then cat -- "$6"; else cat; fi > "$folder/.$name" || exit 1
mv -- "$folder/.$name" "$folder/$name.pdf"
)sh";
// clang-format on

}  // namespace

bool PrintService::Installed() {
    return !DaemonPath().empty() && access(kExecHelper, X_OK) == 0;
}

PrintService::PrintService(bool keepJobHistory) {
    if (const char* old = std::getenv("CUPS_SERVER")) {
        // The flag tells a variable that was not set from one set to an empty value; Stop removes
        // the first and restores the second.
        m_hadServer = true;
        m_oldServer = old;
    }
    // A failed Start may already have changed CUPS_SERVER, so Stop runs to put it back.
    if (!Start(keepJobHistory)) Stop();
}

PrintService::~PrintService() {
    Stop();
}

bool PrintService::Start(bool keepJobHistory) {
    const std::string daemon = DaemonPath();
    if (daemon.empty() || access(kExecHelper, X_OK) != 0) {
        m_error = "the CUPS daemon is not installed";
        return false;
    }
    const std::string base = m_dir.str();
    m_socket = base + "/cups.sock";
    // The final zero needs a byte too: with the 108 bytes Linux gives sun_path, a path of 107
    // characters passes and one of 108 is refused.
    if (m_socket.size() >= sizeof(sockaddr_un::sun_path)) {
        m_error = "the socket path is too long: " + m_socket;
        return false;
    }
    for (const char* sub :
         {"conf", "bin/backend", "bin/daemon", "spool/tmp", "cache", "state", "log", "printed"})
        fs::create_directories(m_dir.path() / sub);
    // Order deny,allow without a Deny line lets requests through, administrative ones included.
    // StopQueue, RefuseJobs and HoldNewJobs depend on that.
    Write(base + "/conf/cupsd.conf",
          "Listen " + m_socket + "\nLogLevel warn\nBrowsing No\nWebInterface No\n" +
              (keepJobHistory ? "" : "PreserveJobHistory No\n") +
              "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
    Write(base + "/conf/cups-files.conf",
          "ServerRoot " + base + "/conf\nServerBin " + base + "/bin\nDataDir /usr/share/cups\nRequestRoot " +
              base + "/spool\nTempDir " + base + "/spool/tmp\nCacheDir " + base + "/cache\nStateDir " + base +
              "/state\nErrorLog " + base + "/log/error_log\nAccessLog " + base + "/log/access_log\nPageLog " +
              base + "/log/page_log\nPrintcap " + base + "/printcap\nFileDevice No\n");
    // A queue without a driver hands each job to the backend as it came.
    Write(base + "/conf/printers.conf",
          std::string("<DefaultPrinter ") + kQueue + ">\nInfo Test queue\nDeviceURI qvtestfile:" +
              PrintedFolder() + "\nLocation Test room\nState Idle\nAccepting Yes\nShared No\n</Printer>\n");
    const std::string backend = base + "/bin/backend/qvtestfile";
    Write(backend, kBackend);
    // Only the owner may run it: as root the daemon then runs it as root
    // (not as its unprivileged user, who cannot reach this folder).
    chmod(backend.c_str(), 0700);
    std::error_code ec;
    // ServerBin points into the test's folder so that the daemon finds the backend above. It looks
    // for its helper under the same root, hence the link to the system's one.
    fs::create_symlink(kExecHelper, base + "/bin/daemon/cups-exec", ec);

    setenv("CUPS_SERVER", m_socket.c_str(), 1);
    cupsSetServer(nullptr);  // libcups reads the variable afresh

    const std::string conf = base + "/conf/cupsd.conf";
    const std::string files = base + "/conf/cups-files.conf";
    std::vector<std::string> args{daemon, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must therefore stay unchanged until
    // execv. Building the list before the fork keeps memory allocation out of the child.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int log = open((base + "/log/daemon.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The daemon goes with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would come. The
        // child sees this by its changed parent, compared with the pid noted before the fork.
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, 0);
        if (log >= 0) {
            // The copies made by dup2 do not carry the close-on-exec flag, so the daemon keeps its
            // output while the log descriptor itself closes at execv.
            dup2(log, 1);
            dup2(log, 2);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    if (log >= 0) close(log);
    if (pid < 0) {
        m_error = "cannot start the CUPS daemon";
        return false;
    }
    m_pid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Answers(m_socket)) {
        int status = 0;
        // With WNOHANG the call gives 0 while the daemon runs. Once it gives the pid, the child
        // has been reaped and must not be signalled again, as its number may be reused.
        const bool ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
        if (ended || std::chrono::steady_clock::now() > deadline) {
            if (!ended) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
            // Keeps the Stop that follows a failed Start from signalling a process that is already
            // reaped.
            m_pid = -1;
            m_error = "the CUPS daemon did not come up: " + Read(base + "/log/daemon.log") +
                      Read(base + "/log/error_log");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void PrintService::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Asks every 20 ms whether the daemon has ended. After 30 seconds it is killed, and the
        // blocking waitpid then collects it so that no zombie stays.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
    }
    if (m_hadServer)
        setenv("CUPS_SERVER", m_oldServer.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    // Comes after the environment is restored, because libcups then looks up the server again.
    cupsSetServer(nullptr);
}

std::vector<std::string> PrintService::Printed() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a folder that cannot be read gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(PrintedFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        // The backend writes under a name with a leading dot and renames at the end, so such an
        // entry is a job still under way.
        if (name[0] != '.') names.push_back(name);
    }
    // Names begin with the job number padded to six digits, so "000002-b" sorts before "000010-a"
    // and the order is that of the jobs.
    std::sort(names.begin(), names.end());
    return names;
}

int PrintService::Jobs() const {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users. Without job history the daemon forgets finished jobs,
    // so they drop out of this count. A failed query gives -1.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

int PrintService::ActiveJobs() const {
    cups_job_t* jobs = nullptr;
    // Active covers jobs that wait, print or are held, not finished ones.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

bool PrintService::WaitUntilPrinted(int timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // Compared with exactly 0, so a failed query, -1, leads to another try and does not pass
        // for an empty queue. The check comes before the clock, so even a limit of 0 seconds asks
        // once.
        if (ActiveJobs() == 0) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

namespace {

// A request on the queue, as the service's administration tools make it.
ipp_t* QueueRequest(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    // This address only names the queue; the connection itself goes to the socket in CUPS_SERVER.
    const std::string uri = std::string("ipp://localhost/printers/") + PrintService::kQueue;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

bool Administer(ipp_t* request) {
    // cupsDoRequest frees the request, so only the answer is deleted here; ippDelete accepts the
    // null pointer of a request that got none.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    // The success codes run from 0 to this one, so an answer with ignored or conflicting
    // attributes still counts as done.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

}  // namespace

// A paused queue still takes jobs but does not print them, so they stay active.
bool PrintService::StopQueue() const {
    return Administer(QueueRequest(IPP_OP_PAUSE_PRINTER));
}

// The counterpart of StopQueue: new jobs are turned away while those already accepted go on
// printing.
bool PrintService::RefuseJobs() const {
    return Administer(QueueRequest(IPP_OP_CUPS_REJECT_JOBS));
}

void PrintService::HoldPrinting() const {
    // The backend looks only for the file's presence, so it can be empty. A job waiting there
    // still counts as active.
    Write(m_dir.file("held"), "");
}

void PrintService::ReleasePrinting() const {
    std::error_code ec;
    // A waiting backend sees this at its next look, 0.05 seconds later at most. The error code
    // lets the call pass when nothing was held.
    fs::remove(m_dir.file("held"), ec);
}

bool PrintService::HoldNewJobs() const {
    ipp_t* request = QueueRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    // Changes the queue's default, so it acts on jobs sent afterwards that name no hold time of
    // their own. They stay active, and WaitUntilPrinted runs to its limit while one is held.
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "job-hold-until-default", nullptr, "indefinite");
    return Administer(request);
}

}  // namespace qvtest
