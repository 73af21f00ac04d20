#pragma once
// Program entry: the refusal of a second instance, the application object,
// the look of the program and the creation of its windows.

#include <QString>
#include <memory>

class QApplication;
class QLockFile;

// The per-user lock that marks a running instance. A lock left behind by a
// run that crashed counts as free.
class TSingleInstance {
public:
    // The lock file lives in the folder (the user's runtime folder when empty).
    explicit TSingleInstance(const QString &folder = QString());
    ~TSingleInstance();
    // True when this process now holds the lock; false when another running
    // instance holds it.
    bool TryAcquire();
    QString LockPath() const { return FPath; }

private:
    QString FPath;
    std::unique_ptr<QLockFile> FLock;
};

// The name the lock is known by: the main window's class name.
QString SingleInstanceLockName();

// Registers the compiled-in pictures (ApplyKavistoLook does it too).
void InitKavistoResources();

// Font, style, window icon and pictures of the program.
void ApplyKavistoLook(QApplication &app);

// Creates the program's windows, the main window first, and destroys them
// again in reverse order.
void CreateKavistoWindows();
void DestroyKavistoWindows();

// The whole program: returns its exit code.
int RunKavisto(int argc, char **argv);
