#pragma once
// Each module has a debug channel: a fixed prefix and a target that receives
// lines only while debug output is switched on (the debug window). Without a
// target a write does nothing.

#include <QString>

class TDebugTarget {
public:
    virtual ~TDebugTarget() = default;
    virtual void AppendDebugLine(const QString &line) = 0;
};

enum class TDebugModule { Utilities, ProcessData, Gauge, Database, Cryptography, Main };

class TDebugChannel {
public:
    TDebugChannel(QString prefix, QString greeting)
        : FPrefix(std::move(prefix)), FGreeting(std::move(greeting)) {}

    bool Active() const { return FTarget != nullptr; }
    void Write(const QString &text) const
    {
        if (FTarget)
            FTarget->AppendDebugLine(FPrefix + text);
    }
    // Sets the target (or none) and greets through it.
    void Connect(TDebugTarget *target)
    {
        FTarget = target;
        Write(FGreeting);
    }

private:
    QString FPrefix;
    QString FGreeting;
    TDebugTarget *FTarget = nullptr;
};

// The one channel of a module.
TDebugChannel &DebugChannel(TDebugModule module);
