// kf_peak_rss REPORT_FD PROGRAM [ARGS...]
//
// Runs PROGRAM with the same standard streams, waits for it and writes one
// line to REPORT_FD: the monotonic clock (ns) just before the fork, the
// child's peak resident size in KiB and its wait status. Being small, this
// process hands its children only a small high-water mark, so the peak
// reported is the program's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kf_peak_rss REPORT_FD PROGRAM [ARGS...]\n");
        return 2;
    }
    const int reportFd = std::atoi(argv[1]);
    timespec forkedAt{};
    clock_gettime(CLOCK_MONOTONIC, &forkedAt);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("kf_peak_rss: fork");
        return 2;
    }
    if (pid == 0) {
        close(reportFd);
        execv(argv[2], argv + 2);
        std::perror("kf_peak_rss: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("kf_peak_rss: wait4");
            return 2;
        }
    }
    const long long forkNs = static_cast<long long>(forkedAt.tv_sec) * 1'000'000'000LL + forkedAt.tv_nsec;
    dprintf(reportFd, "%lld %ld %d\n", forkNs, usage.ru_maxrss, status);
    return 0;
}
