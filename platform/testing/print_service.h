// A print service of a test's own: a CUPS daemon in a temporary folder (its
// own configuration, socket, spool and backend) with one queue that keeps
// every job as a file. Nothing of the machine's print setup is used or changed.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/qvtest.h"

namespace qvtest {

class PrintService {
public:
    // The queue, the service's default destination.
    static constexpr const char* kQueue = "QVTEST_PDF";

    // Whether the machine has the daemon (package cups-daemon).
    static bool Installed();

    // Starts the daemon and points this process (CUPS_SERVER) and its
    // children at it; Running() tells whether it came up, Error() why not.
    // Without keepJobHistory the service forgets a job once it ended, as a
    // service set up to keep no job history does.
    explicit PrintService(bool keepJobHistory = true);
    // Stops the daemon and restores CUPS_SERVER.
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    bool Running() const { return m_pid > 0; }
    const std::string& Error() const { return m_error; }

    // The files the queue wrote, in job order: "NNNNNN-<job name>.pdf" with
    // the job number.
    std::vector<std::string> Printed() const;
    std::string PrintedFolder() const { return m_dir.file("printed"); }
    // The jobs the queue holds or held, in any state.
    int Jobs() const;
    // The jobs of the queue that are still to print (pending or printing).
    int ActiveJobs() const;
    // Waits until the queue holds no job that is still to print; false when
    // some are left after timeoutSeconds.
    bool WaitUntilPrinted(int timeoutSeconds = 120) const;
    // Stops the queue, as cupsdisable does: it still takes jobs and prints none.
    bool StopQueue() const;
    // Makes the queue refuse new jobs, as cupsreject does.
    bool RefuseJobs() const;
    // Keeps every job of the queue printing (in the state "processing")
    // until ReleasePrinting, five seconds at most each.
    void HoldPrinting() const;
    void ReleasePrinting() const;
    // Makes the queue hold every new job until it is released, which no one does.
    bool HoldNewJobs() const;

private:
    bool Start(bool keepJobHistory);
    void Stop();

    TempDir m_dir;
    std::string m_socket;
    int m_pid = -1;
    std::string m_error;
    bool m_hadServer = false;
    std::string m_oldServer;
};

}  // namespace qvtest
