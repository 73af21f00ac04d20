#pragma once
// The version of a program file. The build embeds the project version into
// every program that links the user interface, as a marked text that can be
// found again in the file's bytes.

#include <QString>

// "%u.%u.%u.%u" of the four version parts of the program file, or "Unknown"
// when the file cannot be read or carries no version.
QString GetVersionText(const QString &fileName);

// The version embedded into this program (the same text GetVersionText finds
// in its file). Referencing it keeps the embedded mark in the program.
QString EmbeddedVersionText();
