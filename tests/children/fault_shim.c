/* Preloaded into a child process, this library makes one chosen call fail the
 * way a full or failing disk does, so tests see the program's real reaction
 * to ENOSPC or EIO without needing root or a small file system.
 *
 * KAVISTO_FAULT_CALL   "write" (write, pwrite, pwritev, writev, ftruncate)
 *                      or "sync" (fsync, fdatasync)
 * KAVISTO_FAULT_AT     which call of that kind fails, counted from 1; only
 *                      calls on regular files and folders count, so messages
 *                      on stderr or a pipe do not shift the count
 * KAVISTO_FAULT_ERRNO  the error number (default ENOSPC)
 * KAVISTO_FAULT_HIT    a file created when the fault is injected, so the
 *                      test knows whether the k-th call happened at all
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum kind { KIND_WRITE, KIND_SYNC };

static long counters[2];

static int chosen_kind(void)
{
    const char *call = getenv("KAVISTO_FAULT_CALL");
    if (!call)
        return -1;
    if (strcmp(call, "write") == 0)
        return KIND_WRITE;
    if (strcmp(call, "sync") == 0)
        return KIND_SYNC;
    return -1;
}

static int counts(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

/* True when this call is the one to fail; errno is then set. */
static int inject(enum kind kind, int fd)
{
    if (chosen_kind() != (int)kind || !counts(fd))
        return 0;
    const char *at = getenv("KAVISTO_FAULT_AT");
    const long target = at ? atol(at) : 0;
    const long n = __atomic_add_fetch(&counters[kind], 1, __ATOMIC_SEQ_CST);
    if (n != target)
        return 0;
    const char *hit = getenv("KAVISTO_FAULT_HIT");
    if (hit) {
        const int marker = open(hit, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (marker >= 0)
            close(marker);
    }
    const char *number = getenv("KAVISTO_FAULT_ERRNO");
    errno = number ? atoi(number) : ENOSPC;
    return 1;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *buffer, size_t size)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(write)(fd, buffer, size);
}

ssize_t pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(pwrite)(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off64_t offset)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(pwrite64)(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec *vector, int count)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(writev)(fd, vector, count);
}

ssize_t pwritev(int fd, const struct iovec *vector, int count, off_t offset)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(pwritev)(fd, vector, count, offset);
}

int ftruncate(int fd, off_t length)
{
    if (inject(KIND_WRITE, fd))
        return -1;
    return NEXT(ftruncate)(fd, length);
}

int fsync(int fd)
{
    if (inject(KIND_SYNC, fd))
        return -1;
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    if (inject(KIND_SYNC, fd))
        return -1;
    return NEXT(fdatasync)(fd);
}
